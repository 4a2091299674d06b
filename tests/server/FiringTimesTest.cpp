// Cron expressions against their next firing times, in zones with and without daylight saving,
// and the expressions and zones that are refused.
#include "appserver/server/FiringTimes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

using std::chrono::sys_seconds;

sys_seconds Utc(const std::string& text) {
    std::istringstream stream(text);
    sys_seconds time;
    stream >> date::parse("%Y-%m-%dT%H:%M:%SZ", time);
    EXPECT_FALSE(stream.fail()) << text;
    return time;
}

struct TFiringCase {
    const char* Expression;
    const char* Zone;
    const char* After; // UTC
    std::vector<const char*> Next;
    bool WithSeconds = false;
};

// The firings after `After`, each found from the one before it.
std::vector<std::string> Firings(const TFiringCase& test) {
    return NextFiringTexts(TCronExpression(test.Expression, test.WithSeconds),
                           FindTimeZone(test.Zone), Utc(test.After), test.Next.size());
}

TEST(FiringTimes, FollowTheExpressionInItsZone) {
    const TFiringCase cases[] = {
        {"0 3 * * *",
         "UTC",
         "2027-01-02T12:00:00Z",
         {"2027-01-03T03:00:00+00:00", "2027-01-04T03:00:00+00:00"}},
        // Month ends: a 31st skips the months without one.
        {"0 0 31 * *",
         "UTC",
         "2027-01-31T00:00:00Z",
         {"2027-03-31T00:00:00+00:00", "2027-05-31T00:00:00+00:00"}},
        {"0 0 29 2 *",
         "UTC",
         "2027-01-01T00:00:00Z",
         {"2028-02-29T00:00:00+00:00", "2032-02-29T00:00:00+00:00"}},
        // Day of month and day of week both restricted: either matches (1 January 2027 is a
        // Friday).
        {"0 9 13 * FRI",
         "UTC",
         "2027-01-01T10:00:00Z",
         {"2027-01-08T09:00:00+00:00", "2027-01-13T09:00:00+00:00", "2027-01-15T09:00:00+00:00"}},
        // Only one restricted: that one decides.
        {"0 9 * * mon-fri", "UTC", "2027-01-02T00:00:00Z", {"2027-01-04T09:00:00+00:00"}},
        {"0 9 13 * *", "UTC", "2027-01-01T10:00:00Z", {"2027-01-13T09:00:00+00:00"}},
        // "*/2" counts as unrestricted, so the 13th must also fall on Sunday, Tuesday, Thursday
        // or Saturday: 13 February 2027 is a Saturday.
        {"0 9 13 * */2", "UTC", "2027-01-01T10:00:00Z", {"2027-02-13T09:00:00+00:00"}},
        {"0 0 * * 7", "UTC", "2027-01-02T00:00:00Z", {"2027-01-03T00:00:00+00:00"}},
        // Steps, ranges with steps, lists and names.
        {"*/15 * * * *",
         "UTC",
         "2027-01-02T12:07:00Z",
         {"2027-01-02T12:15:00+00:00", "2027-01-02T12:30:00+00:00"}},
        {"5-20/5 8 * * *",
         "UTC",
         "2027-01-02T08:15:00Z",
         {"2027-01-02T08:20:00+00:00", "2027-01-03T08:05:00+00:00"}},
        {"0 12 1 jan,JUL *", "UTC", "2027-01-02T00:00:00Z", {"2027-07-01T12:00:00+00:00"}},
        {"30/10 0 * * *",
         "UTC",
         "2027-01-02T00:45:00Z",
         {"2027-01-02T00:50:00+00:00", "2027-01-03T00:30:00+00:00"}},
        {"0 0 * * *", "Asia/Shanghai", "2027-01-02T12:00:00Z", {"2027-01-03T00:00:00+08:00"}},
        // New York springs forward at 02:00 on 14 March 2027: 02:30 does not exist that day and
        // fires once at 03:00; every half hour of the gap fires once, at 03:00.
        {"30 2 * * *",
         "America/New_York",
         "2027-03-13T12:00:00Z",
         {"2027-03-14T03:00:00-04:00", "2027-03-15T02:30:00-04:00"}},
        {"*/30 2 * * *",
         "America/New_York",
         "2027-03-14T06:00:00Z",
         {"2027-03-14T03:00:00-04:00", "2027-03-15T02:00:00-04:00"}},
        // It falls back at 02:00 on 7 November 2027: 01:30 comes twice and fires at the first.
        {"30 1 * * *",
         "America/New_York",
         "2027-11-06T12:00:00Z",
         {"2027-11-07T01:30:00-04:00", "2027-11-08T01:30:00-05:00"}},
        {"*/15 1 * * *", "America/New_York", "2027-11-07T05:50:00Z", {"2027-11-08T01:00:00-05:00"}},
        {"*/10 * * * * *",
         "UTC",
         "2027-01-02T12:00:05Z",
         {"2027-01-02T12:00:10+00:00", "2027-01-02T12:00:20+00:00"},
         true},
    };
    for (const TFiringCase& test : cases) {
        std::vector<std::string> expected(test.Next.begin(), test.Next.end());
        EXPECT_EQ(Firings(test), expected) << test.Expression << " in " << test.Zone;
    }
}

TEST(FiringTimes, AnExpressionThatSelectsNoDayNeverFires) {
    EXPECT_EQ(
        NextFiring(TCronExpression("0 0 30 2 *"), FindTimeZone("UTC"), Utc("2027-01-02T00:00:00Z")),
        std::nullopt);
}

TEST(FiringTimes, RefusesMalformedExpressionsNamingTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "has 5 fields"},
        {"0 3 * *", "not 4"},
        {"60 * * * *", "the minute field's \"60\" is outside 0-59"},
        {"* 24 * * *", "the hour field's \"24\" is outside 0-23"},
        {"* * 0 * *", "the day-of-month field's \"0\" is outside 1-31"},
        {"* * * 13 *", "the month field's \"13\" is outside 1-12"},
        {"* * * FOO *", "the month field's \"FOO\" is not a number or a name"},
        {"* * * * 8", "the day-of-week field's \"8\" is outside 0-7"},
        {"*/0 * * * *", "the minute field's \"*/0\" has a step"},
        {"5-1 * * * *", "the minute field's \"5-1\" runs backwards"},
        {"1,,2 * * * *", "has an empty list item"},
        {"a * * * *", "the minute field's \"a\" is not a number"},
        {"-1 * * * *", "the minute field's \"-1\" is not a number"},
    };
    for (const auto& [expression, message] : cases) {
        try {
            TCronExpression parsed(expression);
            ADD_FAILURE() << "\"" << expression << "\" was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << expression << ": " << e.what();
        }
    }
}

TEST(FiringTimes, RefusesAZoneTheDatabaseDoesNotHold) {
    EXPECT_THROW(FindTimeZone("Mars/Olympus_Mons"), std::invalid_argument);
    EXPECT_NO_THROW(ServerTimeZone());
}

} // namespace
