// The registry of component classes that stored forms create by class name.
#pragma once

#include "platform/classes/ClassInfo.h"

#include <initializer_list>
#include <string_view>

// Registers a component class under its name (registering it again does nothing). A class that
// cannot be created by name (no factory) raises EComponentError.
void RegisterClass(const TClassInfo& classInfo);
void RegisterClasses(std::initializer_list<const TClassInfo*> classInfos);
template <class T>
void RegisterClass() {
    RegisterClass(ClassInfoOf<T>());
}
// The registered class of that name (without regard to case), or nullptr.
const TClassInfo* FindClass(std::string_view className);
// As FindClass, raising EClassNotFound when the class is unknown.
const TClassInfo& GetClass(std::string_view className);

VANTREL_EXCEPTION_CLASS(EClassNotFound, EComponentError);
