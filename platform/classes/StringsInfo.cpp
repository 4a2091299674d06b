// Class descriptions of the runtime's string lists, for published TStrings properties.
#include "platform/classes/StringsInfo.h"

#include "platform/classes/ClassBuilder.h"

const TClassInfo& PublishedClassInfo(const TStrings*) {
    static const TClassInfo info = TPublished<TStrings>("TStrings");
    return info;
}

const TClassInfo& PublishedClassInfo(const TStringList*) {
    static const TClassInfo info = TPublished<TStringList, TStrings>("TStringList");
    return info;
}
