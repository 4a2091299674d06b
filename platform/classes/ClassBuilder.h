// TPublished: declares a class's description, its published properties and methods.
//
//   const TClassInfo& TLabel::StaticClassInfo() {
//       static const TClassInfo info = TPublished<TLabel, TGraphicControl>("TLabel")
//           .Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true)
//           .Property("Caption", &TLabel::Caption, &TLabel::SetCaption).TypeName("TCaption")
//           .Property("OnClick", &TLabel::OnClick);
//       return info;
//   }
//
// A property is a getter and a setter (member functions), a getter alone (read-only, for class
// properties changed in place), or a data member read and written directly. The kind follows
// from the value type: AnsiString, bool, integers, floating point, enumerations with an
// EnumTypeInfo overload, TSet of such an enumeration, pointers to described classes, and TEvent.
#pragma once

#include "platform/classes/ClassInfo.h"
#include "platform/classes/Component.h"
#include "platform/classes/Event.h"
#include "platform/classes/Set.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace published_detail {

// Tells TSet types from other ordinals at compile time; the specialisation's Element is what
// OrdinalEnumType uses to find the enumeration behind a set.
template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {
    using Element = E;
};

// Lets the data-member form of Property send TEvent members to AddEvent, since an event is bound
// to a method rather than read and written as a value.
template <class T>
struct IsEvent : std::false_type {};
template <class Signature>
struct IsEvent<TEvent<Signature>> : std::true_type {};

// Turns a member function pointer into the std::function type with the same result and arguments.
// Only non-const member functions match, so Method does not compile for a const one.
template <class M>
struct MethodSignature;
template <class R, class B, class... Args>
struct MethodSignature<R (B::*)(Args...)> {
    using Type = R(Args...);
    using Handler = std::function<R(Args...)>;
};

// Narrow types are matched exactly, 8-byte ones by size, so int64_t and uint64_t both give
// "Int64". What is left, such as int32_t, gives "Integer".
template <class V>
const char* IntegerTypeName() {
    if constexpr (std::is_same_v<V, uint8_t>)
        return "Byte";
    else if constexpr (std::is_same_v<V, int8_t>)
        return "ShortInt";
    else if constexpr (std::is_same_v<V, uint16_t>)
        return "Word";
    else if constexpr (std::is_same_v<V, int16_t>)
        return "SmallInt";
    else if constexpr (std::is_same_v<V, uint32_t>)
        return "Cardinal";
    else if constexpr (sizeof(V) == 8)
        return "Int64";
    else
        return "Integer";
}

// Sets and other ordinals share one int64_t carrier: a set travels as its bit mask, true as 1, an
// enumerator as its number.
template <class V>
int64_t ToOrd(V value) {
    if constexpr (IsSet<V>::value)
        return value.Bits();
    else
        return static_cast<int64_t>(value);
}

// Inverse of ToOrd for the same V. There is no range check, so the value must already fit V; a set
// takes only the low 32 bits.
template <class V>
V FromOrd(int64_t value) {
    if constexpr (IsSet<V>::value)
        return V::FromBits(static_cast<uint32_t>(value));
    else
        return static_cast<V>(value);
}

// A class-property value as a reference: dynamic for toolkit objects, declared for others.
template <class T>
TObjectRef RefOf(T* value) {
    using Plain = std::remove_const_t<T>;
    // TObjectRef is built from a non-const pointer, so a published pointer to const loses its
    // const here.
    if constexpr (std::is_base_of_v<TObject, Plain>)
        return TObjectRef(const_cast<Plain*>(value));
    else
        return TObjectRef(const_cast<Plain*>(value), &ClassInfoOf<Plain>());
}

} // namespace published_detail

// Builder for one class description. Each Property call appends an entry to info_, the modifiers
// change the entry appended last, and the final conversion hands out the result. The stored
// accessors take void* and cast it straight to C*, so callers must pass the address of the C
// object itself, not of one of its bases. Base stays void for a class without a described parent.
template <class C, class Base = void>
class TPublished {
public:
    using Class = C;

    explicit TPublished(const char* name) : info_(name, ParentInfo(), UpcastToBase()) {
        // The static_cast adjusts the address if TObject is not at the start of C, which gives the
        // void* that the accessors expect.
        if constexpr (std::is_base_of_v<TObject, C>)
            info_.FromObject = [](TObject* object) -> void* { return static_cast<C*>(object); };
        // Abstract classes and classes without a public constructor taking an owner get no
        // factory, as the new expression would not compile for them. They can still be described.
        if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                      std::is_constructible_v<C, TComponent*>)
            info_.Factory = [](TComponent* owner) -> TComponent* { return new C(owner); };
    }

    // Getter and setter.
    template <class G, class S>
    requires(std::is_member_function_pointer_v<G>&& std::is_member_function_pointer_v<S>)
        TPublished& Property(const char* name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
        // V comes from the getter with const and reference removed, so a getter returning const
        // AnsiString& publishes an AnsiString and hands out a copy.
        return Add<V>(
            name, [getter](const C& object) -> V { return std::invoke(getter, object); },
            [setter](C& object, const V& value) {
                // Decided at compile time from the setter's parameter: a getter returning T* may
                // be paired with a setter taking const T&, which cannot accept the pointer and so
                // gets the object.
                if constexpr (std::is_invocable_v<S, C&, const V&>)
                    std::invoke(setter, object, value);
                else
                    std::invoke(setter, object, *value); // setters that take the object itself
            });
    }

    // Getter only.
    template <class G>
    requires std::is_member_function_pointer_v<G> TPublished& Property(const char* name, G getter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
        // The null setter becomes an empty std::function; Add then installs no Set accessor, and
        // that is what makes the property read-only.
        return Add<V>(
            name, [getter](const C& object) -> V { return std::invoke(getter, object); }, nullptr);
    }

    // A data member, read and written directly (no setter runs).
    template <class B, class V>
    requires(!std::is_function_v<V> &&
             std::is_base_of_v<B, C>) TPublished& Property(const char* name, V B::*field) {
        // B may be a base of C because the address of an inherited member has the type of the
        // class that declares it.
        if constexpr (published_detail::IsEvent<V>::value)
            return AddEvent(name, field);
        else
            return Add<V>(
                name, [field](const C& object) -> V { return object.*field; },
                [field](C& object, const V& value) { object.*field = value; });
    }

    // Modifiers of the property declared last.
    template <class V>
    TPublished& Default(V value) {
        // Kept in the form GetOrd returns, so the two compare directly: Default(true) stores 1,
        // and a set stores its mask.
        Last().Default = published_detail::ToOrd(value);
        return *this;
    }
    TPublished& NotStored() {
        Last().NeverStored = true;
        return *this;
    }
    template <class P>
    TPublished& StoredWhen(P predicate) {
        // The predicate runs on the object at each call, not once at declaration. Through
        // std::invoke it may be a const member function, a bool data member or a callable taking
        // const C&.
        Last().StoredWhen = [predicate](const void* object) {
            return std::invoke(predicate, *static_cast<const C*>(object));
        };
        return *this;
    }
    TPublished& TypeName(const char* typeName) {
        // Changes only the reported name; the kind and the accessors chosen by Add stay as they
        // are.
        Last().TypeName = typeName;
        return *this;
    }
    TPublished& Idents(const TIdentMap& idents) {
        // Only the address is kept, so the map must live as long as the description; a temporary
        // must not be passed.
        Last().Idents = &idents;
        return *this;
    }
    // An integer whose bit k stands for value k of elements (a set kept as a plain mask).
    TPublished& SetOf(const TEnumInfo& elements, const char* typeName) {
        // The property is declared as an integer first. Its GetOrd and SetOrd stay valid because
        // sets use the same carrier: a mask of 5 has bits 0 and 2 set and so holds the values 0
        // and 2. The address of elements is kept, so it must outlive the description.
        Last().Kind = TTypeKind::tkSet;
        Last().EnumType = &elements;
        Last().TypeName = typeName;
        return *this;
    }

    // Declares a group of properties that several classes share: group(builder).
    template <class F>
    TPublished& With(F group) {
        // A modifier placed after With applies to the last property the group declared.
        group(*this);
        return *this;
    }

    // A published method that stored forms can bind events of their components to.
    template <class M>
    requires std::is_member_function_pointer_v<M> TPublished& Method(const char* name, M method) {
        using Handler = typename published_detail::MethodSignature<M>::Handler;
        // Binding has two stages: the binder takes the owner and returns a handler tied to it. It
        // must be stored as exactly this std::function type, because AddEvent recovers it with an
        // any_cast that matches exact types only.
        std::function<Handler(void*)> binder = [method](void* owner) -> Handler {
            C* self = static_cast<C*>(owner);
            // The handler holds a plain pointer to the owner, so the owner must outlive every
            // event bound to it.
            return [self, method](auto&&... args) {
                return std::invoke(method, self, std::forward<decltype(args)>(args)...);
            };
        };
        info_.AddMethod(TMethodInfo{name, std::move(binder)});
        return *this;
    }

    // Returns a copy, so the builder may be a temporary; the accessors capture their pointers by
    // value and never refer back to it.
    operator TClassInfo() const { return info_; }

private:
    static const TClassInfo* ParentInfo() {
        if constexpr (std::is_void_v<Base>)
            return nullptr;
        else
            return &ClassInfoOf<Base>();
    }
    static TClassInfo::UpcastFunction UpcastToBase() {
        if constexpr (std::is_void_v<Base>)
            return nullptr;
        else
            return [](void* instance) -> void* {
                // Goes through C* because a void* cast directly to Base* would miss the address
                // shift when Base is not the first base of C.
                return static_cast<Base*>(static_cast<C*>(instance));
            };
    }

    // Needs at least one property declared before, so a modifier cannot open the chain.
    TPropInfo& Last() { return info_.LastProperty(); }

    // Chooses the carrier from V: text, double, object reference, or int64_t for all the rest. The
    // order matters only in that the last branch takes whatever the others refuse, and OrdinalKind
    // rejects unsuitable types there.
    template <class V>
    TPublished& Add(const char* name, std::function<V(const C&)> get,
                    std::function<void(C&, const V&)> set) {
        using namespace published_detail;
        TPropInfo p;
        p.Name = name;
        if constexpr (std::is_same_v<V, AnsiString>) {
            p.Kind = TTypeKind::tkString;
            p.TypeName = "string";
            p.GetStr = [get](const void* o) { return get(*static_cast<const C*>(o)); };
            if (set)
                p.SetStr = [set](void* o, const AnsiString& v) { set(*static_cast<C*>(o), v); };
        } else if constexpr (std::is_floating_point_v<V>) {
            // Values travel as double, so a float is read exactly, while a write rounds to the
            // precision of V.
            p.Kind = TTypeKind::tkFloat;
            p.TypeName = std::is_same_v<V, float> ? "Single" : "Double";
            p.GetFloat = [get](const void* o) {
                return static_cast<double>(get(*static_cast<const C*>(o)));
            };
            if (set)
                p.SetFloat = [set](void* o, double v) {
                    set(*static_cast<C*>(o), static_cast<V>(v));
                };
        } else if constexpr (std::is_pointer_v<V>) {
            using T = std::remove_cv_t<std::remove_pointer_t<V>>;
            p.Kind = TTypeKind::tkClass;
            p.ClassType = &ClassInfoOf<T>();
            p.TypeName = p.ClassType->Name();
            p.GetObject = [get](const void* o) { return RefOf(get(*static_cast<const C*>(o))); };
            if (set)
                p.SetObject = [set, name = p.Name](void* o, const TObjectRef& v) {
                    // A non-null reference that yields no T is of the wrong class and raises an
                    // error; a null reference passes on to the setter as nullptr. The name is
                    // copied into the lambda because p is moved away below.
                    T* value = v.template As<T>();
                    if (v && value == nullptr)
                        throw EPropertyError("Invalid value for property " + name);
                    set(*static_cast<C*>(o), value);
                };
        } else {
            p.Kind = OrdinalKind<V>();
            p.TypeName = OrdinalTypeName<V>();
            p.EnumType = OrdinalEnumType<V>();
            p.GetOrd = [get](const void* o) { return ToOrd(get(*static_cast<const C*>(o))); };
            if (set)
                p.SetOrd = [set](void* o, int64_t v) { set(*static_cast<C*>(o), FromOrd<V>(v)); };
        }
        info_.AddProperty(std::move(p));
        return *this;
    }

    template <class V>
    static TTypeKind OrdinalKind() {
        // Sets are tested first, since TSet is a class and would otherwise reach the
        // static_assert. That assertion stops the build for types with no carrier, such as a plain
        // struct.
        if constexpr (published_detail::IsSet<V>::value)
            return TTypeKind::tkSet;
        else if constexpr (std::is_enum_v<V> || std::is_same_v<V, bool>)
            return TTypeKind::tkEnumeration;
        else {
            static_assert(std::is_integral_v<V>, "no published kind for this value type");
            return TTypeKind::tkInteger;
        }
    }
    template <class V>
    static AnsiString OrdinalTypeName() {
        if constexpr (published_detail::IsSet<V>::value)
            return "set of " + OrdinalEnumType<V>()->TypeName();
        else if constexpr (std::is_enum_v<V> || std::is_same_v<V, bool>)
            return EnumTypeInfo(V{}).TypeName();
        else
            return published_detail::IntegerTypeName<V>();
    }
    template <class V>
    static const TEnumInfo* OrdinalEnumType() {
        if constexpr (published_detail::IsSet<V>::value)
            return &EnumTypeInfo(typename published_detail::IsSet<V>::Element{});
        else if constexpr (std::is_enum_v<V> || std::is_same_v<V, bool>)
            return &EnumTypeInfo(V{});
        else
            return nullptr;
    }

    template <class B, class Signature>
    TPublished& AddEvent(const char* name, TEvent<Signature> B::*field) {
        using Handler = typename TEvent<Signature>::Handler;
        TPropInfo p;
        p.Name = name;
        p.Kind = TTypeKind::tkMethod;
        // Only the void(TObject*) signature has a name of its own here; TypeName can give other
        // events a more precise one.
        p.TypeName = std::is_same_v<Signature, void(TObject*)> ? "TNotifyEvent" : "TMethod";
        p.GetMethodName = [field](const void* o) {
            return (static_cast<const C*>(o)->*field).MethodName();
        };
        p.SetMethod = [field](void* o, const TMethodInfo* method, void* owner) {
            TEvent<Signature>& event = static_cast<C*>(o)->*field;
            // A null method unbinds the event.
            if (method == nullptr) {
                event = nullptr;
                return;
            }
            // The pointer form of any_cast returns null on a mismatch instead of throwing. The
            // signatures must be identical: a method taking an int does not fit an event passing a
            // TObject*, nor would merely convertible arguments do.
            auto* binder = std::any_cast<std::function<Handler(void*)>>(&method->Binder);
            if (binder == nullptr)
                throw EPropertyError("Method " + method->Name + " does not fit the event");
            // Here owner is the object that has the method, while o is the one that has the event;
            // owner must point to the class whose builder declared the method.
            event.Bind((*binder)(owner), method->Name);
        };
        info_.AddProperty(std::move(p));
        return *this;
    }

    TClassInfo info_;
};
