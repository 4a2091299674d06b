// Reading and writing published properties by name, with their declared type names.
#pragma once

#include "platform/classes/ClassInfo.h"
#include "platform/rtl/AnsiString.h"

#include <cstdint>
#include <string_view>

// The property of that name (without regard to case); an empty reference when the object is
// none or has no such published property.
TPropRef FindPublishedProp(TObjectRef object, std::string_view name);
bool IsPublishedProp(TObjectRef object, std::string_view name);
// The declared type name of the property ("TFont", "TStrings", "TComboBoxStyle", "string"...),
// or the empty text when there is no such property.
AnsiString PropTypeName(TObjectRef object, std::string_view name);

// The accessors below raise EPropertyError when the object has no such property or the
// property is not of the kind asked for, or is read-only.
AnsiString GetStrProp(TObjectRef object, std::string_view name);
void SetStrProp(TObjectRef object, std::string_view name, const AnsiString& value);
// Integers, enumerations (by position), Booleans (0, 1) and sets (as bit masks).
int64_t GetOrdProp(TObjectRef object, std::string_view name);
void SetOrdProp(TObjectRef object, std::string_view name, int64_t value);
// Enumerations and Booleans by value name ("csDropDown", "True").
AnsiString GetEnumProp(TObjectRef object, std::string_view name);
void SetEnumProp(TObjectRef object, std::string_view name, std::string_view valueName);
// Sets as their element names, "[a,b]".
AnsiString GetSetProp(TObjectRef object, std::string_view name);
void SetSetProp(TObjectRef object, std::string_view name, std::string_view elements);
double GetFloatProp(TObjectRef object, std::string_view name);
void SetFloatProp(TObjectRef object, std::string_view name, double value);
// Class properties (fonts, string lists, collections, component references).
TObjectRef GetObjectProp(TObjectRef object, std::string_view name);
void SetObjectProp(TObjectRef object, std::string_view name, TObjectRef value);
template <class T>
T* GetObjectProp(TObjectRef object, std::string_view name) {
    return GetObjectProp(object, name).As<T>();
}

// Set texts: "[a, b]" (brackets optional) to a bit mask over the element type, and back.
uint32_t StringToSet(const TEnumInfo& elements, std::string_view text);
AnsiString SetToString(const TEnumInfo& elements, uint32_t bits, bool brackets = true);

// Copies every writable published property of source to dest (same class or an ancestor of
// dest's class): values, string lists and persistent objects by content, references as they are.
void CopyPublishedProperties(TObjectRef source, TObjectRef dest);
