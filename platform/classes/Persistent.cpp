// TObject and TPersistent: the roots of the toolkit's classes, with their class descriptions.
#include "platform/classes/Persistent.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/rtl/Exceptions.h"

// Describes the two root classes and supplies the fallback path of assignment, in which the
// destination hands the copy over to the source.
const TClassInfo& TObject::StaticClassInfo() {
    static const TClassInfo info = TPublished<TObject>("TObject");
    return info;
}

const char* TObject::ClassName() const {
    return ClassInfo().Name().c_str();
}

bool TObject::InheritsFrom(const TClassInfo& classInfo) const {
    return ClassInfo().InheritsFrom(classInfo);
}

const TClassInfo& TPersistent::StaticClassInfo() {
    static const TClassInfo info = TPublished<TPersistent, TObject>("TPersistent");
    return info;
}

void TPersistent::Assign(const TPersistent& source) {
    // A derived Assign that does not recognise its source can call this one, giving the source's
    // AssignTo override a chance.
    source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& dest) const {
    // This default ends the exchange; calling Assign from here would recurse forever.
    throw EConvertError(AnsiString("Cannot assign a ") + ClassName() + " to a " + dest.ClassName());
}
