// TClassInfo, TPropInfo, TMethodInfo: descriptions of classes and their published members.
#include "platform/classes/ClassInfo.h"

#include "platform/classes/Persistent.h"

// Answers questions about a class by walking its chain of descriptions from the class itself
// through parent_ to the root. Upcast and the two Find methods carry the instance pointer along
// and convert it with toParent_ at each step, so a match comes with the object's address as the
// matching class. Descriptions are to be filled through AddProperty and AddMethod before they are
// searched, because results point into their vectors.
TObjectRef::TObjectRef(TObject* object) {
    if (object == nullptr)
        return;
    Info = &object->ClassInfo();
    Ptr = Info->FromObject(object);
}

TClassInfo::TClassInfo(AnsiString name, const TClassInfo* parent, UpcastFunction toParent)
    : name_(std::move(name)), parent_(parent), toParent_(toParent) {}

bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const {
    for (const TClassInfo* info = this; info != nullptr; info = info->parent_)
        if (info == &ancestor)
            return true;
    return false;
}

void* TClassInfo::Upcast(void* instance, const TClassInfo& ancestor) const {
    for (const TClassInfo* info = this; info != nullptr; info = info->parent_) {
        if (info == &ancestor)
            return instance;
        if (info->toParent_ == nullptr)
            return nullptr;
        // Converted only after the comparison, so at the top of the loop instance is the address
        // as info's class.
        instance = info->toParent_(instance);
    }
    return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::Properties() const {
    std::vector<const TPropInfo*> result =
        parent_ != nullptr ? parent_->Properties() : std::vector<const TPropInfo*>{};
    for (const TPropInfo& own : properties_) {
        bool replaced = false;
        // A redeclared property keeps the inherited position: Name, Tag from the parent and Tag,
        // Width from this class give Name, own Tag, Width.
        for (const TPropInfo*& inherited : result)
            if (SameText(inherited->Name, own.Name)) {
                inherited = &own;
                replaced = true;
            }
        if (!replaced)
            result.push_back(&own);
    }
    return result;
}

TPropRef TClassInfo::FindProperty(void* instance, std::string_view name) const {
    for (const TClassInfo* info = this; info != nullptr; info = info->parent_) {
        for (const TPropInfo& property : info->properties_)
            if (SameText(property.Name, name))
                return {&property, instance};
        // Without a conversion the address would not fit the parent's accessors, so the search
        // ends here even if a parent exists.
        if (info->toParent_ == nullptr)
            break;
        instance = info->toParent_(instance);
    }
    return {};
}

TMethodRef TClassInfo::FindMethod(void* instance, std::string_view name) const {
    for (const TClassInfo* info = this; info != nullptr; info = info->parent_) {
        for (const TMethodInfo& method : info->methods_)
            if (SameText(method.Name, name))
                return {&method, instance};
        if (info->toParent_ == nullptr)
            break;
        instance = info->toParent_(instance);
    }
    return {};
}

TPropInfo& TClassInfo::AddProperty(TPropInfo property) {
    properties_.push_back(std::move(property));
    // The reference holds only until the next AddProperty, which may move the vector's elements.
    return properties_.back();
}

void TClassInfo::AddMethod(TMethodInfo method) {
    methods_.push_back(std::move(method));
}
