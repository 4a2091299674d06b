// TEnumInfo and TIdentMap: the names of enumerated values and of integer constants.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

// An enumerated type: its name and the names of its values 0, 1, 2 ... in order. A published
// enumerated type E makes itself known with an overload `const TEnumInfo& EnumTypeInfo(E)`.
class TEnumInfo {
public:
    TEnumInfo(AnsiString typeName, std::initializer_list<const char*> valueNames);

    const AnsiString& TypeName() const { return typeName_; }
    int Count() const { return static_cast<int>(valueNames_.size()); }
    // Raises EConvertError for a value outside the type.
    const AnsiString& ValueName(int64_t value) const;
    // The value with that name (without regard to case), or -1.
    int ValueOf(std::string_view name) const;

private:
    AnsiString typeName_;
    std::vector<AnsiString> valueNames_;
};

// The type Boolean with its values False and True.
const TEnumInfo& EnumTypeInfo(bool);

// Integer constants with identifiers (colours, cursors, character sets), which a stored form
// writes by name when the value has one: a table, or a pair of conversion functions.
class TIdentMap {
public:
    using ToIdentFunction = std::function<bool(int64_t value, AnsiString& ident)>;
    using ToIntFunction = std::function<bool(std::string_view ident, int64_t& value)>;

    TIdentMap(std::initializer_list<std::pair<int64_t, const char*>> entries);
    TIdentMap(ToIdentFunction toIdent, ToIntFunction toInt);

    // False when the value has no identifier.
    bool IntToIdent(int64_t value, AnsiString& ident) const { return toIdent_(value, ident); }
    // False when the identifier is unknown (compared without regard to case).
    bool IdentToInt(std::string_view ident, int64_t& value) const { return toInt_(ident, value); }

private:
    ToIdentFunction toIdent_;
    ToIntFunction toInt_;
};
