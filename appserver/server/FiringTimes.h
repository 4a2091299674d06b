// NextFiring: when a schedule's cron expression fires next in its time zone, and how firing
// times are written.
#pragma once

#include "appserver/server/CronExpression.h"

#include <date/tz.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The zone of an IANA name ("Asia/Shanghai"), from the system's time-zone database; raises
// std::invalid_argument naming it when the database has no such zone.
const date::time_zone& FindTimeZone(const std::string& name);
// The zone of the machine (/etc/localtime), UTC when it names none.
const date::time_zone& ServerTimeZone();

// The first firing strictly after `after`, the expression read in local time of the zone:
// a local time that a spring-forward gap skips fires once, at the first valid moment after the
// gap; one that the autumn repeats fires once, at its first occurrence. nullopt when the
// expression selects no time in the next eight years (31 February, say).
std::optional<std::chrono::sys_seconds> NextFiring(const TCronExpression& expression,
                                                   const date::time_zone& zone,
                                                   std::chrono::sys_seconds after);

// The next `count` firings after `after` (fewer when the expression runs out), as
// FiringTimeText writes them.
std::vector<std::string> NextFiringTexts(const TCronExpression& expression,
                                         const date::time_zone& zone,
                                         std::chrono::sys_seconds after, size_t count);

// ISO 8601 in the zone's local time with its offset: "2027-03-14T03:00:00-04:00".
std::string FiringTimeText(std::chrono::sys_seconds time, const date::time_zone& zone);
