// Variants in their JSON form, as the vantrel command reads batch parameters.
#include "appserver/jobhost/JsonVariant.h"

#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace {

using nlohmann::json;

// Batch parameters nest four arrays deep (the batch array, the job's array, a list, a list item);
// far deeper input is refused before converting it could exhaust the stack.
constexpr int kMaxNesting = 32;

// Reads the count digits of text at pos as a number; false when they are not all digits.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& number) {
    if (pos + count > text.size())
        return false;
    number = 0;
    for (char c : text.substr(pos, count)) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

// "yyyy-mm-dd" or "yyyy-mm-ddThh:nn:ss".
bool TryParseIsoDateTime(std::string_view text, TDateTime& value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool hasTime = text.size() == 19;
    if (text.size() != 10 && !hasTime)
        return false;
    if (!ReadDigits(text, 0, 4, year) || text[4] != '-' || !ReadDigits(text, 5, 2, month) ||
        text[7] != '-' || !ReadDigits(text, 8, 2, day))
        return false;
    if (hasTime &&
        (text[10] != 'T' || !ReadDigits(text, 11, 2, hour) || text[13] != ':' ||
         !ReadDigits(text, 14, 2, minute) || text[16] != ':' || !ReadDigits(text, 17, 2, second)))
        return false;
    TDateTime date, time;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, 0, time))
        return false;
    value = CombineDateTime(static_cast<int64_t>(date.Value), time.Value);
    return true;
}

[[noreturn]] void FormError(const std::string& position, const std::string& what) {
    throw EConvertError(fmt::format("{}: {}", position.empty() ? "the value" : position, what));
}

Variant SpecialKind(const json& object, const std::string& position) {
    if (object.size() != 1)
        FormError(position, "an object must hold exactly one of \"empty\", \"date\", \"currency\"");
    // The iterator must outlive the references to its key and value.
    const auto entry = object.begin();
    const std::string& key = entry.key();
    const json& value = entry.value();
    if (key == "empty" && value == true)
        return Variant();
    TDateTime date;
    if (key == "date" && value.is_string() && TryParseIsoDateTime(value.get<std::string>(), date))
        return Variant(date);
    Currency currency;
    if (key == "currency" && value.is_string() && TryStrToCurr(value.get<std::string>(), currency))
        return Variant(currency);
    FormError(position, Utf8ToAnsi(object.dump()) + " is not a variant form");
}

Variant IntegerValue(const json& value) {
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return Variant(value.get<double>());
    int64_t number = value.get<int64_t>();
    if (number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(number));
    return Variant(number);
}

Variant ToVariant(const json& value, const std::string& position, int depth) {
    switch (value.type()) {
    case json::value_t::null:
        return Variant::Null();
    case json::value_t::boolean:
        return Variant(value.get<bool>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return IntegerValue(value);
    case json::value_t::number_float:
        return Variant(value.get<double>());
    case json::value_t::string:
        return Variant(Utf8ToWide(value.get<std::string>()));
    case json::value_t::array: {
        if (depth == kMaxNesting)
            FormError(position, fmt::format("arrays nested more than {} deep", kMaxNesting));
        std::vector<Variant> elements;
        for (size_t i = 0; i < value.size(); ++i)
            elements.push_back(ToVariant(value[i], fmt::format("{}[{}]", position, i), depth + 1));
        return Variant::ArrayOf(std::move(elements));
    }
    case json::value_t::object:
        return SpecialKind(value, position);
    default:
        FormError(position, "not a JSON value");
    }
}

std::string IsoDateTime(TDateTime value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, hour, minute,
                       second);
}

json ArrayToJson(const Variant& value) {
    if (value.DimCount() != 1)
        throw EConvertError("A variant array of more than one dimension has no JSON form");
    json array = json::array();
    for (int i = value.LowBound(); i <= value.HighBound(); ++i)
        array.push_back(VariantToJson(value[i]));
    return array;
}

// The parser's message ("parse error at line 3, column 7: ...", "number overflow parsing
// '1e400'") without its exception tag.
std::string ParseErrorText(const json::exception& e) {
    std::string_view what = e.what();
    size_t tagEnd = what.find("] ");
    return std::string(tagEnd == std::string_view::npos ? what : what.substr(tagEnd + 2));
}

} // namespace

Variant JsonToVariant(const json& value) {
    return ToVariant(value, "", 0);
}

json VariantToJson(const Variant& value) {
    if (value.IsArray())
        return ArrayToJson(value);
    switch (value.Type()) {
    case varEmpty:
        return {{"empty", true}};
    case varNull:
        return nullptr;
    case varBoolean:
        return value.AsBoolean();
    case varSmallint:
    case varInteger:
    case varByte:
    case varInt64:
        return value.AsInt64();
    case varSingle:
    case varDouble:
        return value.AsDouble();
    case varCurrency:
        return {{"currency", CurrToStr(value.AsCurrency())}};
    case varDate:
        return {{"date", IsoDateTime(value.AsDate())}};
    case varString:
        return AnsiToUtf8(value.AsString());
    case varOleStr:
        return WideToUtf8(value.AsWideString());
    default:
        throw EConvertError("A variant of type " + VarTypeName(value.Type()) + " has no JSON form");
    }
}

Variant ReadJsonVariantFile(const std::string& path) {
    std::string text = ReadFileBytes(path);
    json value;
    try {
        value = json::parse(text);
    } catch (const json::exception& e) {
        // Malformed text, and numbers beyond a double, which the parser reports apart.
        throw EConvertError(ParseErrorText(e));
    }
    return JsonToVariant(value);
}
