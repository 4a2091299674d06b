// TDateTime: days since 30 December 1899 with the time of day as fraction, and its formatting.
#include "platform/rtl/DateTime.h"

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

// Converts between TDateTime day counts and calendar or clock fields, and writes them as text by a
// format string. Encoding checks the fields, counts days from year 1 and shifts them by
// kEpochOffsetDays. Decoding goes through SplitMilliseconds, so the date and the time of one value
// are rounded together and agree. FormatDateTime builds on both decoders, and DateToStr and
// DateTimeToStr call it with the fixed formats. No state is kept between calls, but Now depends on
// the system clock and local time zone.
constexpr int64_t kMillisecondsPerDay = 24LL * 60 * 60 * 1000;
// Days from 0001-01-01 (day 0, proleptic Gregorian) to 1899-12-30.
constexpr int64_t kEpochOffsetDays = 693593;

// The month must be 1 to 12, since it indexes kCumulative unchecked; callers check or bound it
// first. 1899-12-30 gives 1898 * 365 + 474 - 18 + 4 + 334 + 29 = 693593, which is
// kEpochOffsetDays.
int64_t DaysFromCivil(int year, int month, int day) {
    // Days since 0001-01-01 where 0001-01-01 is day 0 (proleptic Gregorian).
    int64_t y = year - 1;
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    static constexpr int kCumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    days += kCumulative[month - 1] + (day - 1);
    // The table is that of a common year, so the leap day is added only to dates after February.
    if (month > 2 && IsLeapYear(year))
        ++days;
    return days;
}

// Beyond this many days from 1899 a value is no date of years 1 to 9999 and its day count would
// not fit the integer it is split into.
constexpr double kMaxDayMagnitude = 1e15;

// Splits a date-time into whole days and milliseconds of the day, rounding to the millisecond.
// A value that is not finite or lies far outside the calendar gives a day before year 1, which
// decodes as no date.
void SplitMilliseconds(TDateTime value, int64_t& days, int64_t& milliseconds) {
    // The test is negated so that NaN, for which the comparison is false, also ends here.
    if (!(std::fabs(value.Value) <= kMaxDayMagnitude)) {
        // One day before 0001-01-01: TryDecodeDate then gets n = -1 and refuses it.
        days = -kEpochOffsetDays - 1;
        milliseconds = 0;
        return;
    }
    double whole = std::floor(value.Value);
    double fraction = value.Value - whole;
    if (value.Value < 0 && fraction != 0) {
        // Negative values keep the time of day as a positive fraction: -1.25 is day -1, 06:00.
        whole = std::ceil(value.Value);
        fraction = whole - value.Value;
    }
    days = static_cast<int64_t>(whole);
    milliseconds = std::llround(fraction * kMillisecondsPerDay);
    // Rounding can reach a full day: 2.9999999999 gives 86400000 ms and becomes day 3 with 0 ms.
    // DecodeTime relies on this to stay within hour 23.
    if (milliseconds >= kMillisecondsPerDay) {
        milliseconds -= kMillisecondsPerDay;
        days += value.Value < 0 ? -1 : 1;
    }
}

// Pads with zeros up to width but never cuts: 7 at width 2 gives "07", 12 at width 1 gives "12".
void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(width - digits.size(), '0');
    out += digits;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsAsciiLetter(char c) {
    return Lower(c) >= 'a' && Lower(c) <= 'z';
}

// Letters match in either case, so "YyYy" is one run of 4. The index must lie inside format; the
// result is at least 1, which keeps the loop in FormatDateTime moving.
size_t CountRun(std::string_view format, size_t i) {
    size_t n = 1;
    while (i + n < format.size() && Lower(format[i + n]) == Lower(format[i]))
        ++n;
    return n;
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The range checks must precede DaysFromCivil, which does not check its month. 1899-12-31 gives
// 693594 - 693593 = 1.
bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    date = TDateTime(static_cast<double>(DaysFromCivil(year, month, day) - kEpochOffsetDays));
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime date;
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError("Invalid argument to date encode");
    return date;
}

// Leaves time unchanged on failure. Second 60 is refused too. 06:00 gives 21600000 / 86400000 =
// 0.25.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        return false;
    int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    time = TDateTime(static_cast<double>(ms) / kMillisecondsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    TDateTime time;
    if (!TryEncodeTime(hour, minute, second, millisecond, time))
        throw EConvertError("Invalid argument to time encode");
    return time;
}

// The three outputs are written only on success.
bool TryDecodeDate(TDateTime date, int& year, int& month, int& day) {
    int64_t days = 0;
    int64_t ms = 0;
    SplitMilliseconds(date, days, ms);
    int64_t n = days + kEpochOffsetDays; // days since 0001-01-01
    if (n < 0 || n > DaysFromCivil(9999, 12, 31))
        return false;
    // No year exceeds 366 days, so this guess is never too late and the loop only steps forward.
    // For 2000-01-01, n is 730119, the guess is 1995 and five steps reach 2000.
    int y = static_cast<int>(n / 366) + 1;
    while (DaysFromCivil(y + 1, 1, 1) <= n)
        ++y;
    int m = 1;
    // The bound of 12 keeps m + 1 inside the month table; December is what remains.
    while (m < 12 && DaysFromCivil(y, m + 1, 1) <= n)
        ++m;
    year = y;
    month = m;
    day = static_cast<int>(n - DaysFromCivil(y, m, 1)) + 1;
    return true;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    if (!TryDecodeDate(date, year, month, day))
        throw EConvertError("Invalid argument to date decode");
}

void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& millisecond) {
    int64_t days = 0;
    int64_t ms = 0;
    SplitMilliseconds(time, days, ms);
    millisecond = static_cast<int>(ms % 1000);
    second = static_cast<int>(ms / 1000 % 60);
    minute = static_cast<int>(ms / 60000 % 60);
    hour = static_cast<int>(ms / 3600000);
}

int64_t DatePart(TDateTime value) {
    int64_t days = 0;
    int64_t ms = 0;
    SplitMilliseconds(value, days, ms);
    return days;
}

// The result is a whole number of milliseconds over a day, so less than half a millisecond past
// midnight counts as exactly 0.
double TimePart(TDateTime value) {
    int64_t days = 0;
    int64_t ms = 0;
    SplitMilliseconds(value, days, ms);
    return static_cast<double>(ms) / kMillisecondsPerDay;
}

// Reverses DatePart and TimePart: day -1 with 0.25 must become -1.25, so the fraction is
// subtracted when days is negative.
TDateTime CombineDateTime(int64_t days, double timeFraction) {
    return TDateTime(days >= 0 ? days + timeFraction : days - timeFraction);
}

TDateTime Now() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so the two parts cannot straddle a second.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    TDateTime date = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // The C library may report second 60 for a leap second, which EncodeTime would reject with an
    // exception.
    TDateTime time = EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                                static_cast<int>(ms.count()));
    return TDateTime(date.Value + time.Value);
}

TDateTime Date() {
    return TDateTime(static_cast<double>(DatePart(Now())));
}

// Appends the text quoted at format[quote] up to its closing quote (or the end); gives the index
// after the closing quote.
size_t AppendQuoted(std::string& out, std::string_view format, size_t quote) {
    size_t close = format.find(format[quote], quote + 1);
    if (close == std::string_view::npos)
        close = format.size();
    out.append(format.substr(quote + 1, close - quote - 1));
    return close + 1;
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    if (!TryDecodeDate(value, year, month, day))
        year = month = day = 0;
    DecodeTime(value, hour, minute, second, ms);
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < format.size();) {
        char c = Lower(format[i]);
        if (format[i] == '"' || format[i] == '\'') {
            i = AppendQuoted(out, format, i);
            continue;
        }
        size_t run = CountRun(format, i);
        switch (c) {
        case 'y':
            if (run >= 3)
                AppendNumber(out, year, 4);
            else
                AppendNumber(out, year % 100, 2);
            break;
        case 'm':
            run = std::min<size_t>(run, 2);
            if (afterHour)
                AppendNumber(out, minute, static_cast<int>(run));
            else
                AppendNumber(out, month, static_cast<int>(run));
            break;
        case 'd':
            run = std::min<size_t>(run, 2);
            AppendNumber(out, day, static_cast<int>(run));
            break;
        case 'h':
            run = std::min<size_t>(run, 2);
            AppendNumber(out, hour, static_cast<int>(run));
            break;
        case 'n':
            run = std::min<size_t>(run, 2);
            AppendNumber(out, minute, static_cast<int>(run));
            break;
        case 's':
            run = std::min<size_t>(run, 2);
            AppendNumber(out, second, static_cast<int>(run));
            break;
        case 'z':
            run = std::min<size_t>(run, 3);
            AppendNumber(out, ms, run >= 3 ? 3 : 1);
            break;
        case '/':
            out += kDateSeparator;
            run = 1;
            break;
        case ':':
            out += kTimeSeparator;
            run = 1;
            break;
        default:
            // A double-byte character of literal text is copied whole: its trail byte may look
            // like a token letter.
            if (IsLeadByte(static_cast<unsigned char>(format[i]), GetACP()))
                run = CharLengthAt(format, i);
            out.append(format.substr(i, run));
            break;
        }
        // "m" means minutes when the letter before it was an hour token.
        if (IsAsciiLetter(format[i]))
            afterHour = c == 'h';
        i += run;
    }
    return out;
}

std::string DateToStr(TDateTime value) {
    return FormatDateTime(kShortDateFormat, value);
}

// The time is tested in milliseconds but printed in seconds: half a second past midnight still
// adds " 00:00:00".
std::string DateTimeToStr(TDateTime value) {
    std::string text = DateToStr(value);
    if (TimePart(value) != 0) {
        text += ' ';
        text += FormatDateTime(kLongTimeFormat, value);
    }
    return text;
}
