// The registry of component classes that stored forms create by class name.
#include "platform/classes/ClassRegistry.h"

#include <vector>

namespace {

// Holds pointers to class descriptions in one list and finds them by name without regard to case.
// RegisterClass searches the list before adding, so two descriptions in it never share a name. The
// list is a local static built on first use, so code that registers during static initialization
// finds it ready.
std::vector<const TClassInfo*>& Registered() {
    static std::vector<const TClassInfo*> classes;
    return classes;
}

} // namespace

void RegisterClass(const TClassInfo& classInfo) {
    if (classInfo.Factory == nullptr)
        throw EComponentError("Class " + classInfo.Name() + " cannot be created by name");
    const TClassInfo* known = FindClass(classInfo.Name());
    // Compares identity, not just the name: the same description again is ignored, a different one
    // of that name raises.
    if (known == &classInfo)
        return;
    if (known != nullptr)
        throw EComponentError("A class named " + classInfo.Name() + " is already registered");
    Registered().push_back(&classInfo);
}

void RegisterClasses(std::initializer_list<const TClassInfo*> classInfos) {
    // Classes listed before one that raises stay registered.
    for (const TClassInfo* info : classInfos)
        RegisterClass(*info);
}

const TClassInfo* FindClass(std::string_view className) {
    for (const TClassInfo* info : Registered())
        if (SameText(info->Name(), className))
            return info;
    return nullptr;
}

const TClassInfo& GetClass(std::string_view className) {
    const TClassInfo* info = FindClass(className);
    if (info == nullptr)
        throw EClassNotFound("Class " + AnsiString(className) + " not found");
    return *info;
}
