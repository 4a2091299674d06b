// Reading and writing published properties by name, with their declared type names.
#include "platform/classes/PropertyAccess.h"

namespace {

// Gives access to published properties by name, through the getter and setter functions held in
// their descriptions. The typed accessors share one path: look the property up, check its kind,
// for writes check that a setter exists, then call the function on the instance that the lookup
// returned. Lookups through FindPublishedProp report a missing property as an empty reference,
// which Require turns into an exception. Enumerations and sets travel as ordinals and are
// translated to and from text with the property's TEnumInfo.
TPropRef Require(TObjectRef object, std::string_view name) {
    TPropRef prop = FindPublishedProp(object, name);
    if (!prop)
        throw EPropertyError("Property " + AnsiString(name) + " does not exist");
    return prop;
}

// Takes the kind test as a function so that one accessor can accept several kinds, as IsOrdinal
// does. The message gives the declared type, which tells the caller which accessor would fit.
TPropRef RequireKind(TObjectRef object, std::string_view name, bool (*fits)(TTypeKind)) {
    TPropRef prop = Require(object, name);
    if (!fits(prop.Info->Kind))
        throw EPropertyError("Property " + prop.Info->Name + " is of type " + prop.Info->TypeName);
    return prop;
}

// A property is read-only when its description has no setter. This must run before the setter is
// called, since the accessors call it without a further test.
template <class F>
void RequireWritable(const TPropRef& prop, const F& setter) {
    if (!setter)
        throw EPropertyError("Property " + prop.Info->Name + " is read-only");
}

bool IsString(TTypeKind kind) {
    return kind == TTypeKind::tkString;
}
// Enumerations and sets count as ordinals because they share GetOrd and SetOrd with integers.
// GetOrdProp therefore reads a set as its bit mask.
bool IsOrdinal(TTypeKind kind) {
    return kind == TTypeKind::tkInteger || kind == TTypeKind::tkEnumeration ||
           kind == TTypeKind::tkSet;
}
bool IsEnumeration(TTypeKind kind) {
    return kind == TTypeKind::tkEnumeration;
}
bool IsSet(TTypeKind kind) {
    return kind == TTypeKind::tkSet;
}
bool IsFloat(TTypeKind kind) {
    return kind == TTypeKind::tkFloat;
}
bool IsClass(TTypeKind kind) {
    return kind == TTypeKind::tkClass;
}

} // namespace

TPropRef FindPublishedProp(TObjectRef object, std::string_view name) {
    // Tested first because a reference to no object has no description to search.
    if (!object || name.empty())
        return {};
    return object.Info->FindProperty(object.Ptr, name);
}

bool IsPublishedProp(TObjectRef object, std::string_view name) {
    return static_cast<bool>(FindPublishedProp(object, name));
}

AnsiString PropTypeName(TObjectRef object, std::string_view name) {
    TPropRef prop = FindPublishedProp(object, name);
    return prop ? prop.Info->TypeName : AnsiString();
}

AnsiString GetStrProp(TObjectRef object, std::string_view name) {
    TPropRef prop = RequireKind(object, name, IsString);
    return prop.Info->GetStr(prop.Instance);
}

void SetStrProp(TObjectRef object, std::string_view name, const AnsiString& value) {
    TPropRef prop = RequireKind(object, name, IsString);
    RequireWritable(prop, prop.Info->SetStr);
    prop.Info->SetStr(prop.Instance, value);
}

int64_t GetOrdProp(TObjectRef object, std::string_view name) {
    TPropRef prop = RequireKind(object, name, IsOrdinal);
    return prop.Info->GetOrd(prop.Instance);
}

void SetOrdProp(TObjectRef object, std::string_view name, int64_t value) {
    TPropRef prop = RequireKind(object, name, IsOrdinal);
    RequireWritable(prop, prop.Info->SetOrd);
    prop.Info->SetOrd(prop.Instance, value);
}

AnsiString GetEnumProp(TObjectRef object, std::string_view name) {
    TPropRef prop = RequireKind(object, name, IsEnumeration);
    // An ordinal outside the enumeration makes ValueName raise EConvertError, not EPropertyError.
    return prop.Info->EnumType->ValueName(prop.Info->GetOrd(prop.Instance));
}

void SetEnumProp(TObjectRef object, std::string_view name, std::string_view valueName) {
    TPropRef prop = RequireKind(object, name, IsEnumeration);
    RequireWritable(prop, prop.Info->SetOrd);
    int value = prop.Info->EnumType->ValueOf(valueName);
    // ValueOf answers -1 for an unknown name. Raising here, before SetOrd, leaves the property as
    // it was.
    if (value < 0)
        throw EPropertyError(AnsiString(valueName) + " is not a value of " +
                             prop.Info->EnumType->TypeName());
    prop.Info->SetOrd(prop.Instance, value);
}

AnsiString GetSetProp(TObjectRef object, std::string_view name) {
    TPropRef prop = RequireKind(object, name, IsSet);
    return SetToString(*prop.Info->EnumType,
                       static_cast<uint32_t>(prop.Info->GetOrd(prop.Instance)));
}

void SetSetProp(TObjectRef object, std::string_view name, std::string_view elements) {
    TPropRef prop = RequireKind(object, name, IsSet);
    RequireWritable(prop, prop.Info->SetOrd);
    // The text is parsed completely before SetOrd runs, so an unknown element leaves the property
    // unchanged.
    prop.Info->SetOrd(prop.Instance, StringToSet(*prop.Info->EnumType, elements));
}

double GetFloatProp(TObjectRef object, std::string_view name) {
    TPropRef prop = RequireKind(object, name, IsFloat);
    return prop.Info->GetFloat(prop.Instance);
}

void SetFloatProp(TObjectRef object, std::string_view name, double value) {
    TPropRef prop = RequireKind(object, name, IsFloat);
    RequireWritable(prop, prop.Info->SetFloat);
    prop.Info->SetFloat(prop.Instance, value);
}

TObjectRef GetObjectProp(TObjectRef object, std::string_view name) {
    TPropRef prop = RequireKind(object, name, IsClass);
    return prop.Info->GetObject(prop.Instance);
}

void SetObjectProp(TObjectRef object, std::string_view name, TObjectRef value) {
    TPropRef prop = RequireKind(object, name, IsClass);
    RequireWritable(prop, prop.Info->SetObject);
    prop.Info->SetObject(prop.Instance, value);
}

// Value n becomes bit n, so element values must stay within 0..31. For an enumeration a, b, c, the
// text "[a, c]" gives bits 0 and 2, which is 5. Repeated elements set the same bit again.
uint32_t StringToSet(const TEnumInfo& elements, std::string_view text) {
    AnsiString inner = Trim(text);
    if (!inner.empty() && inner.front() == '[') {
        // An opening bracket demands a closing one; a lone "[" fails here too, so the substr below
        // always has two brackets to remove.
        if (inner.back() != ']')
            throw EPropertyError("Invalid set: " + AnsiString(text));
        inner = inner.substr(1, inner.size() - 2);
    }
    uint32_t bits = 0;
    size_t start = 0;
    // The bound includes size() so that empty text and a trailing comma each get a final pass,
    // which finds an empty element and ends.
    while (start <= inner.size()) {
        size_t comma = inner.find(',', start);
        // Without a further comma, comma is npos and the count is larger than the text, so substr
        // takes the rest.
        AnsiString element = Trim(inner.substr(start, comma - start));
        // Empty elements are skipped, so "[]" yields 0 and "a,,b" reads like "a,b".
        if (!element.empty()) {
            int value = elements.ValueOf(element);
            if (value < 0)
                throw EPropertyError(element + " is not a value of " + elements.TypeName());
            bits |= 1u << value;
        }
        if (comma == AnsiString::npos)
            break;
        start = comma + 1;
    }
    return bits;
}

// Goes through the values in ascending order, so the text does not depend on how the set was
// built: 5 over a, b, c gives "[a, c]". Bits at or above Count() are left out, and an empty set
// gives "[]" or, without brackets, empty text.
AnsiString SetToString(const TEnumInfo& elements, uint32_t bits, bool brackets) {
    AnsiString text;
    for (int value = 0; value < elements.Count(); ++value) {
        if ((bits & (1u << value)) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += elements.ValueName(value);
    }
    return brackets ? "[" + text + "]" : text;
}

void CopyPublishedProperties(TObjectRef source, TObjectRef dest) {
    for (const TPropInfo* info : source.Info->Properties()) {
        // The search supplies the instance that the source getters work on; info alone describes
        // the property without an object.
        TPropRef from = source.Info->FindProperty(source.Ptr, info->Name);
        TPropRef to = FindPublishedProp(dest, info->Name);
        // Properties that dest lacks, or has with another kind, are skipped without an error,
        // because the getter and setter called below must belong to the same kind.
        if (!to || to.Info->Kind != info->Kind)
            continue;
        switch (info->Kind) {
        case TTypeKind::tkInteger:
        case TTypeKind::tkEnumeration:
        case TTypeKind::tkSet:
            // Unlike SetOrdProp, which raises, the copy passes over a read-only destination
            // property and continues.
            if (to.Info->SetOrd)
                to.Info->SetOrd(to.Instance, info->GetOrd(from.Instance));
            break;
        case TTypeKind::tkFloat:
            if (to.Info->SetFloat)
                to.Info->SetFloat(to.Instance, info->GetFloat(from.Instance));
            break;
        case TTypeKind::tkString:
            if (to.Info->SetStr)
                to.Info->SetStr(to.Instance, info->GetStr(from.Instance));
            break;
        case TTypeKind::tkClass:
            // What happens to the object is left to the destination's setter; this code only hands
            // over the reference.
            if (to.Info->SetObject)
                to.Info->SetObject(to.Instance, info->GetObject(from.Instance));
            break;
        case TTypeKind::tkMethod:
            break; // handlers belong to their form; they are not copied with the values
        }
    }
}
