// TClassInfo, TPropInfo, TMethodInfo: descriptions of classes and their published members.
#pragma once

#include "platform/classes/EnumInfo.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class TClassInfo;
class TComponent;
class TObject;
class TStrings;
class TStringList;

// A published property was used in a way its description does not allow.
VANTREL_EXCEPTION_CLASS(EPropertyError, Exception);

enum class TTypeKind { tkInteger, tkEnumeration, tkSet, tkFloat, tkString, tkClass, tkMethod };

// An object together with the description of its class; Ptr is the object's address as an
// instance of that class.
struct TObjectRef {
    TObjectRef() = default;
    TObjectRef(void* ptr, const TClassInfo* info)
        : Ptr(ptr), Info(ptr != nullptr ? info : nullptr) {}
    // The object as an instance of the most derived class that describes itself.
    TObjectRef(TObject* object);

    // The object as an instance of T (its class or an ancestor); nullptr when it is not a T.
    template <class T>
    T* As() const;

    explicit operator bool() const { return Ptr != nullptr; }

    void* Ptr = nullptr;
    const TClassInfo* Info = nullptr;
};

class TMethodInfo;

// A published property: its name, its declared type and how to read, write and store it. The
// instance pointers are the object's address as an instance of the declaring class.
struct TPropInfo {
    AnsiString Name;
    AnsiString TypeName;
    TTypeKind Kind = TTypeKind::tkInteger;
    const TEnumInfo* EnumType = nullptr;   // enumerations, and the elements of sets
    const TIdentMap* Idents = nullptr;     // integers that a stored form writes by identifier
    const TClassInfo* ClassType = nullptr; // the declared class of a class property

    // Storing: never, when a predicate says so, or (ordinals) when the value is not the default.
    std::optional<int64_t> Default;
    bool NeverStored = false;
    std::function<bool(const void*)> StoredWhen;

    std::function<int64_t(const void*)> GetOrd;
    std::function<void(void*, int64_t)> SetOrd;
    std::function<double(const void*)> GetFloat;
    std::function<void(void*, double)> SetFloat;
    std::function<AnsiString(const void*)> GetStr;
    std::function<void(void*, const AnsiString&)> SetStr;
    std::function<TObjectRef(const void*)> GetObject;
    std::function<void(void*, const TObjectRef&)> SetObject;
    // Events: the name of the bound published method, and binding (nullptr method: clearing).
    std::function<AnsiString(const void*)> GetMethodName;
    std::function<void(void*, const TMethodInfo*, void* methodOwner)> SetMethod;
};

// A published method that stored forms bind events to. Binder holds a
// std::function<std::function<Signature>(void* owner)> that makes a handler for an owner.
class TMethodInfo {
public:
    AnsiString Name;
    std::any Binder;
};

// A property found on an object: its description and the object as the declaring class.
struct TPropRef {
    const TPropInfo* Info = nullptr;
    void* Instance = nullptr;
    explicit operator bool() const { return Info != nullptr; }
};

// A method found on an object: its description and the object as the declaring class.
struct TMethodRef {
    const TMethodInfo* Info = nullptr;
    void* Instance = nullptr;
    explicit operator bool() const { return Info != nullptr; }
};

// The description of one class: its name, its parent class, its own published properties and
// methods in declaration order, and for component classes a factory. Built once per class with
// TPublished (ClassBuilder.h).
class TClassInfo {
public:
    using UpcastFunction = void* (*)(void*);
    using FromObjectFunction = void* (*)(TObject*);
    using FactoryFunction = TComponent* (*)(TComponent* owner);

    TClassInfo(AnsiString name, const TClassInfo* parent, UpcastFunction toParent);

    const AnsiString& Name() const { return name_; }
    const TClassInfo* Parent() const { return parent_; }
    bool InheritsFrom(const TClassInfo& ancestor) const;
    // The instance (an object of this class) as an instance of ancestor, or nullptr when ancestor
    // is not this class or one of its ancestors.
    void* Upcast(void* instance, const TClassInfo& ancestor) const;

    // Every published property, the ancestors' first; a property declared again by a
    // descendant takes the place of the inherited one.
    std::vector<const TPropInfo*> Properties() const;
    // Looks the property up by name (without regard to case) from this class upwards.
    TPropRef FindProperty(void* instance, std::string_view name) const;
    TMethodRef FindMethod(void* instance, std::string_view name) const;

    // Creates a component of this class with that owner; nullptr for classes that cannot be
    // created by name (abstract ones and those that are no components).
    FactoryFunction Factory = nullptr;
    // Converts a TObject pointer of this class (or a descendant) to an instance of this class;
    // nullptr for classes that do not descend from TObject.
    FromObjectFunction FromObject = nullptr;

    TPropInfo& AddProperty(TPropInfo property);
    TPropInfo& LastProperty() { return properties_.back(); }
    void AddMethod(TMethodInfo method);

private:
    AnsiString name_;
    const TClassInfo* parent_;
    UpcastFunction toParent_;
    std::vector<TPropInfo> properties_;
    std::vector<TMethodInfo> methods_;
};

// The description of T: T::StaticClassInfo() for the toolkit's classes, or for a class that
// cannot carry one an overload `const TClassInfo& PublishedClassInfo(const T*)`. Every class
// that publishes something declares its own, so that the description matches the class.
// The runtime's string lists, for published TStrings properties.
const TClassInfo& PublishedClassInfo(const TStrings*);
const TClassInfo& PublishedClassInfo(const TStringList*);

template <class T>
const TClassInfo& ClassInfoOf() {
    if constexpr (requires { T::StaticClassInfo(); })
        return T::StaticClassInfo();
    else
        return PublishedClassInfo(static_cast<const T*>(nullptr));
}

template <class T>
T* TObjectRef::As() const {
    if (Ptr == nullptr)
        return nullptr;
    return static_cast<T*>(Info->Upcast(Ptr, ClassInfoOf<T>()));
}
