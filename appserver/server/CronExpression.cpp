// TCronExpression: the fields of a cron expression and the days and times they select.
#include "appserver/server/CronExpression.h"

#include "appserver/server/CronField.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Parses each field of a cron expression into a bit set with one bit per value, so that matching
// is a lookup by month, day, hour, minute or second. The constructor checks the number of fields,
// then parses them from left to right. MatchesDay judges a date and FirstTimeOfDayFrom searches
// within a day; neither calls the other, so a firing needs both.
const char* const kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",  "JUL",
                                   "AUG", "SEP", "OCT", "NOV", "DEC", nullptr};
// Sunday twice, as 0 and 7.
const char* const kDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", nullptr};

const TCronFieldKind kSeconds{"seconds", 0, 59};
const TCronFieldKind kMinute{"minute", 0, 59};
const TCronFieldKind kHour{"hour", 0, 23};
const TCronFieldKind kDayOfMonth{"day-of-month", 1, 31};
const TCronFieldKind kMonth{"month", 1, 12, kMonthNames};
const TCronFieldKind kDayOfWeek{"day-of-week", 0, 7, kDayNames};

std::vector<std::string> SplitFields(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> fields;
    for (std::string field; stream >> field;)
        fields.push_back(field);
    return fields;
}

// An unrestricted day field is written from "*" ("*" or "*/n"), as cron has always read it.
bool IsRestricted(const std::string& field) {
    return !field.starts_with('*');
}

template <size_t N>
std::bitset<N> Bits(uint64_t selected) {
    return std::bitset<N>(selected);
}

} // namespace

TCronExpression::TCronExpression(const std::string& text, bool withSeconds) {
    std::vector<std::string> fields = SplitFields(text);
    const size_t expected = withSeconds ? 6 : 5;
    if (fields.size() != expected)
        throw std::invalid_argument("a cron expression has " + std::to_string(expected) +
                                    " fields (" + (withSeconds ? "seconds " : "") +
                                    "minute hour day-of-month month day-of-week), not " +
                                    std::to_string(fields.size()));
    size_t next = 0;
    // Without a seconds field only bit 0 is set, so times fall on second 0 of a minute.
    seconds_ = withSeconds ? Bits<60>(ParseCronField(fields[next++], kSeconds)) : Bits<60>(1);
    minutes_ = Bits<60>(ParseCronField(fields[next++], kMinute));
    hours_ = Bits<24>(ParseCronField(fields[next++], kHour));
    // Must come before the next line, whose next++ moves on to the month.
    dayOfMonthRestricted_ = IsRestricted(fields[next]);
    daysOfMonth_ = Bits<32>(ParseCronField(fields[next++], kDayOfMonth));
    months_ = Bits<13>(ParseCronField(fields[next++], kMonth));
    dayOfWeekRestricted_ = IsRestricted(fields[next]);
    uint64_t days = ParseCronField(fields[next], kDayOfWeek);
    // Day 7 alone is 0x80; shifted by 7 it adds bit 0, and the seven-bit set drops bit 7, leaving
    // Sunday as 0.
    daysOfWeek_ = Bits<7>(days | (days >> 7)); // 7 is Sunday too
}

bool TCronExpression::MatchesDay(date::year_month_day day) const {
    if (!months_[static_cast<unsigned>(day.month())])
        return false;
    const bool dayOfMonth = daysOfMonth_[static_cast<unsigned>(day.day())];
    const bool dayOfWeek = daysOfWeek_[date::weekday(day).c_encoding()];
    // With both fields restricted either is enough: "0 0 13 * 5" selects every 13th and every
    // Friday. Otherwise both must match, which for a plain "*" leaves the other field to decide.
    if (dayOfMonthRestricted_ && dayOfWeekRestricted_)
        return dayOfMonth || dayOfWeek;
    return dayOfMonth && dayOfWeek;
}

std::optional<std::chrono::seconds>
TCronExpression::FirstTimeOfDayFrom(std::chrono::seconds from) const {
    constexpr int kDay = 24 * 3600;
    for (int time = static_cast<int>(from.count()); time < kDay;) {
        // A miss skips to the start of the next hour or minute, and the loop tests again from the
        // hour down. For "0 10 * * *" from 09:17:30, 33450 jumps to 36000, which is 10:00:00. A
        // matching start time is itself returned.
        if (!hours_[time / 3600])
            time = (time / 3600 + 1) * 3600;
        else if (!minutes_[time / 60 % 60])
            time = (time / 60 + 1) * 60;
        else if (!seconds_[time % 60])
            ++time;
        else
            return std::chrono::seconds(time);
    }
    return std::nullopt;
}
