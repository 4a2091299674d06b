// TCronExpression: a schedule's cron expression, and the days and times of day it selects.
#pragma once

#include <date/date.h>

#include <bitset>
#include <chrono>
#include <optional>
#include <string>

// Five fields separated by blanks: minute (0-59), hour (0-23), day of month (1-31), month (1-12
// or JAN-DEC) and day of week (0-7 or SUN-SAT, Sunday being 0 and 7). A field is "*", a value or
// a range "a-b", either of them with a step "/n" ("a/n" runs from a to the field's end), or a
// list of those separated by commas; names are three letters in any case. With seconds, a first
// field of seconds (0-59) comes before the minutes; without, a firing is at second 0.
// When the day of month and the day of week are both restricted (neither written from "*"), a
// day matches when either of them does; otherwise both must.
class TCronExpression {
public:
    // Raises std::invalid_argument naming the field and what is wrong with it.
    explicit TCronExpression(const std::string& text, bool withSeconds = false);

    bool MatchesDay(date::year_month_day day) const;
    // The first selected time of day at or after `from` (from midnight), nullopt when none is.
    std::optional<std::chrono::seconds> FirstTimeOfDayFrom(std::chrono::seconds from) const;

private:
    std::bitset<60> seconds_;
    std::bitset<60> minutes_;
    std::bitset<24> hours_;
    std::bitset<32> daysOfMonth_; // 1 to 31
    std::bitset<13> months_;      // 1 to 12
    std::bitset<7> daysOfWeek_;   // 0 Sunday to 6 Saturday
    bool dayOfMonthRestricted_ = false;
    bool dayOfWeekRestricted_ = false;
};
