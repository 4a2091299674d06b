// TEnumInfo and TIdentMap: the names of enumerated values and of integer constants.
#include "platform/classes/EnumInfo.h"

#include "platform/rtl/Exceptions.h"

// Translates between numbers and names in two ways. TEnumInfo takes a name's position in its list
// as the value, while TIdentMap searches pairs or calls two supplied functions. The searches
// written here ignore case for names and stop at the first match.
TEnumInfo::TEnumInfo(AnsiString typeName, std::initializer_list<const char*> valueNames)
    : typeName_(std::move(typeName)), valueNames_(valueNames.begin(), valueNames.end()) {}

const AnsiString& TEnumInfo::ValueName(int64_t value) const {
    // Checked before the cast, because a negative value would become a huge index. With two names,
    // 0 and 1 pass and 2 raises.
    if (value < 0 || value >= Count())
        throw EConvertError(IntToStr(value) + " is not a value of " + typeName_);
    return valueNames_[static_cast<size_t>(value)];
}

int TEnumInfo::ValueOf(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(valueNames_[static_cast<size_t>(i)], name))
            return i;
    return -1;
}

const TEnumInfo& EnumTypeInfo(bool) {
    // The order matters: False at position 0 and True at 1 match the ordinals of bool.
    static const TEnumInfo info("Boolean", {"False", "True"});
    return info;
}

TIdentMap::TIdentMap(std::initializer_list<std::pair<int64_t, const char*>> entries) {
    std::vector<std::pair<int64_t, AnsiString>> table(entries.begin(), entries.end());
    // Each lambda keeps its own copy of the table, so nothing refers to entries after
    // construction.
    toIdent_ = [table](int64_t value, AnsiString& ident) {
        for (const auto& [v, name] : table)
            if (v == value) {
                ident = name;
                return true;
            }
        return false;
    };
    toInt_ = [table](std::string_view ident, int64_t& value) {
        for (const auto& [v, name] : table)
            if (SameText(name, ident)) {
                value = v;
                return true;
            }
        return false;
    };
}

TIdentMap::TIdentMap(ToIdentFunction toIdent, ToIntFunction toInt)
    : toIdent_(std::move(toIdent)), toInt_(std::move(toInt)) {}
