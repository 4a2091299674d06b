// The texts in which parameter values travel to engines and result values come back.
#include "platform/db/ValueText.h"

#include "platform/db/Param.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

// Turns parameter values into the texts sent to engines and reads date texts back. ParamText picks
// the form by the parameter's data type and leaves dates to SqlDateTimeText and floats to
// SqlFloatText. SqlDateTimeText drops a zero millisecond part, and ReadSqlDateTime accepts both
// resulting forms.
std::string SqlDateTimeText(TDateTime value) {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(value, hour, minute, second, millisecond);
    return FormatDateTime(millisecond == 0 ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd hh:nn:ss.zzz",
                          value);
}

bool ReadSqlDateTime(std::string_view text, TDateTime& value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;
    std::string copy(text);
    // Every whole number has a field width, so none can overflow; a second too large reads as
    // infinity.
    int read = std::sscanf( // NOLINT(cert-err34-c)
        copy.c_str(), "%4d-%2d-%2d%*1[ T]%2d:%2d:%lf", &year, &month, &day, &hour, &minute,
        &second);
    // Three fields are a bare date, whose time stays midnight; six are a date with a time.
    // "2024-05-01 10:30" gives five and is refused.
    if (read != 3 && read != 6)
        return false;
    TDateTime date;
    TDateTime time;
    int wholeSecond = static_cast<int>(second);
    // Rounding can reach 1000: 59.9996 leaves 0.9996, which becomes 1000 and is capped at 999
    // below instead of carrying into the next minute.
    int millisecond = static_cast<int>(std::lround((second - wholeSecond) * 1000));
    if (!TryEncodeDate(year, month, day, date) ||
        !TryEncodeTime(hour, minute, wholeSecond, std::min(millisecond, 999), time))
        return false;
    value = CombineDateTime(DatePart(date), time.Value);
    return true;
}

std::string SqlFloatText(double value) {
    char buffer[32];
    // to_chars writes no terminating zero, so result.ptr marks the end of the text.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ParamText(const TParam& param) {
    const Variant& value = param.Value();
    switch (param.DataType()) {
    case ftInteger:
        return std::to_string(value.AsInt64());
    case ftFloat:
        return SqlFloatText(value.AsDouble());
    case ftDateTime:
        return SqlDateTimeText(value.AsDate());
    case ftString:
    case ftUnknown:
        break;
    }
    return AnsiToUtf8(value.AsString());
}

Variant IntegerVariant(int64_t value) {
    // 2147483647 still becomes a 32-bit variant, 2147483648 a 64-bit one.
    if (value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(value));
    return Variant(value);
}
