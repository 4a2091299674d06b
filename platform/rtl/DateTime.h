// TDateTime: days since 30 December 1899 with the time of day as fraction, and its formatting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The runtime library exports everything declared here.
#pragma GCC visibility push(default)

// Day 0 is 30 December 1899; earlier dates are negative. The fraction is the time of day
// whatever the sign: -1.25 is 29 December 1899 06:00.
struct TDateTime {
    double Value = 0;
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double value) : Value(value) {}
    friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.Value == b.Value; }
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) { return a.Value <=> b.Value; }
};

// The formats the port fixes instead of taking them from a locale.
inline constexpr std::string_view kShortDateFormat = "yyyy/mm/dd";
inline constexpr std::string_view kLongTimeFormat = "hh:nn:ss";
inline constexpr char kDateSeparator = '/';
inline constexpr char kTimeSeparator = ':';

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// False, leaving date unchanged, when year (1..9999), month or day form no real date.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// Raises EConvertError for an impossible date.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// Splits a date-time into its parts; false when it lies outside years 1..9999.
bool TryDecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& millisecond);

// Whole days of a date-time, counted so that the time fraction is never negative.
int64_t DatePart(TDateTime value);
double TimePart(TDateTime value);
TDateTime CombineDateTime(int64_t days, double timeFraction);

TDateTime Now();
TDateTime Date();

// Formats with the tokens yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s, zzz (letters in either
// case; "mm" directly after an hour token means minutes), "/" and ":" as the date and time
// separators, and text in single or double quotes taken literally. Other characters are copied.
std::string FormatDateTime(std::string_view format, TDateTime value);
// The short date, a blank and the long time; the time is left out at exactly midnight.
std::string DateTimeToStr(TDateTime value);
std::string DateToStr(TDateTime value);

#pragma GCC visibility pop
