// NextFiring: the firing times of a cron expression in a time zone, across daylight-saving
// changes.
#include "appserver/server/FiringTimes.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Eight years hold a 29 February even across a century that skips one.
constexpr int kDaysSearched = 8 * 366 + 1;

// The moment a local time names: its only one, the first of two, or for a time that does not
// exist the end of the gap.
std::chrono::sys_seconds MomentOf(date::local_seconds local, const date::time_zone& zone) {
    const date::local_info info = zone.get_info(local);
    switch (info.result) {
    case date::local_info::nonexistent:
        return info.first.end;
    case date::local_info::ambiguous:
    case date::local_info::unique:
        break;
    }
    return std::chrono::sys_seconds(local.time_since_epoch() - info.first.offset);
}

} // namespace

const date::time_zone& FindTimeZone(const std::string& name) {
    try {
        return *date::locate_zone(name);
    } catch (const std::runtime_error&) {
        throw std::invalid_argument("the time zone \"" + name +
                                    "\" is not in the system's time-zone database");
    }
}

const date::time_zone& ServerTimeZone() {
    try {
        return *date::current_zone();
    } catch (const std::runtime_error&) {
        // A machine without /etc/localtime keeps UTC, as the C library does.
        return *date::locate_zone("UTC");
    }
}

std::optional<std::chrono::sys_seconds> NextFiring(const TCronExpression& expression,
                                                   const date::time_zone& zone,
                                                   std::chrono::sys_seconds after) {
    // Local times map to moments in the same order, so the first selected local time from the
    // local time of `after` on whose moment lies past `after` is the next firing.
    const date::local_seconds start = zone.to_local(after);
    const date::local_days firstDay = std::chrono::floor<date::days>(start);
    std::chrono::seconds from = start - firstDay;
    for (date::local_days day = firstDay; day < firstDay + date::days(kDaysSearched);
         day += date::days(1), from = std::chrono::seconds(0)) {
        if (!expression.MatchesDay(date::year_month_day(day)))
            continue;
        while (std::optional<std::chrono::seconds> time = expression.FirstTimeOfDayFrom(from)) {
            const std::chrono::sys_seconds moment = MomentOf(day + *time, zone);
            if (moment > after)
                return moment;
            from = *time + std::chrono::seconds(1);
        }
    }
    return std::nullopt;
}

std::vector<std::string> NextFiringTexts(const TCronExpression& expression,
                                         const date::time_zone& zone,
                                         std::chrono::sys_seconds after, size_t count) {
    std::vector<std::string> firings;
    for (std::optional<std::chrono::sys_seconds> next;
         firings.size() < count && (next = NextFiring(expression, zone, after)); after = *next)
        firings.push_back(FiringTimeText(*next, zone));
    return firings;
}

std::string FiringTimeText(std::chrono::sys_seconds time, const date::time_zone& zone) {
    // An offset is less than a day, so its hours fit two digits.
    const int minutes = static_cast<int>(
        std::chrono::duration_cast<std::chrono::minutes>(zone.get_info(time).offset).count());
    char offset[16];
    // The buffer holds the longest text.
    (void)std::snprintf(offset, sizeof offset, "%c%02d:%02d", minutes < 0 ? '-' : '+',
                        std::abs(minutes) / 60 % 100, std::abs(minutes) % 60);
    return date::format("%Y-%m-%dT%H:%M:%S", zone.to_local(time)) + offset;
}
