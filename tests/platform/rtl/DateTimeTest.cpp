// TDateTime: day numbers around day 0 and across leap years, encoding, decoding and date text.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Dates are encoded to day numbers and decoded again, with day 0 at 30 December 1899 and the time
// of day as the fraction. Below zero the fraction still counts forward from midnight, although it
// carries the minus sign: -1.25 is 06:00 on 29 December 1899. The later tests check that
// impossible dates and times are refused and that the text form omits a time of midnight.
struct DayCase {
    int Year, Month, Day;
    double Expected;
};

TEST(DateTime, DayNumbers) {
    // 1 January 1900 is day 2, so 28 February is 2 + 31 + 27 = 60 and 1 March follows at 61.
    const DayCase cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 29, -1},  {1899, 12, 31, 1},
        {1900, 1, 1, 2},      {1900, 2, 28, 60},   {1900, 3, 1, 61}, // 1900 is no leap year
        {2000, 2, 29, 36585}, {2000, 3, 1, 36586}, {2004, 2, 29, 38046},
        {2004, 3, 1, 38047},  {1, 1, 1, -693593},  {9999, 12, 31, 2958465},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Year) + "-" + std::to_string(c.Month) + "-" +
                     std::to_string(c.Day));
        TDateTime date = EncodeDate(c.Year, c.Month, c.Day);
        // Whole day numbers of this size are exact in a double, so plain equality will do.
        EXPECT_EQ(date.Value, c.Expected);
        int year = 0, month = 0, day = 0;
        DecodeDate(date, year, month, day);
        EXPECT_EQ(year, c.Year);
        EXPECT_EQ(month, c.Month);
        EXPECT_EQ(day, c.Day);
    }
}

TEST(DateTime, TimeOfDayIsPositiveWhateverTheSign) {
    struct TimeCase {
        double Value;
        int Year, Month, Day, Hour, Minute;
    };
    // The day is cut off toward zero, not rounded down: -0.5 is day 0 plus half a day, noon on 30
    // December, the same moment as 0.5.
    const TimeCase cases[] = {
        {-1.25, 1899, 12, 29, 6, 0},
        {-0.5, 1899, 12, 30, 12, 0},
        {0.75, 1899, 12, 30, 18, 0},
        {38046.5, 2004, 2, 29, 12, 0},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.Value);
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
        DecodeDate(TDateTime(c.Value), year, month, day);
        DecodeTime(TDateTime(c.Value), hour, minute, second, ms);
        EXPECT_EQ(year, c.Year);
        EXPECT_EQ(month, c.Month);
        EXPECT_EQ(day, c.Day);
        EXPECT_EQ(hour, c.Hour);
        EXPECT_EQ(minute, c.Minute);
    }
    EXPECT_EQ(DatePart(TDateTime(-1.25)), -1);
    EXPECT_DOUBLE_EQ(TimePart(TDateTime(-1.25)), 0.25);
    // The time moves away from zero on a negative day: -1 - 0.25 = -1.25, while 2 + 0.25 = 2.25.
    EXPECT_EQ(CombineDateTime(-1, 0.25).Value, -1.25);
    EXPECT_EQ(CombineDateTime(2, 0.25).Value, 2.25);
}

TEST(DateTime, TryEncodeDateRejectsImpossibleDates) {
    struct Impossible {
        int Year, Month, Day;
    };
    // Years run from 1 to 9999, so 0 and 10000 are the nearest ones refused.
    for (Impossible c : {Impossible{1900, 2, 29}, Impossible{2001, 2, 29}, Impossible{2004, 2, 30},
                         Impossible{2004, 4, 31}, Impossible{2004, 13, 1}, Impossible{2004, 0, 1},
                         Impossible{2004, 1, 0}, Impossible{0, 1, 1}, Impossible{10000, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.Year) + "-" + std::to_string(c.Month) + "-" +
                     std::to_string(c.Day));
        // A recognisable starting value, so that a failed call which wrote to its result would
        // show.
        TDateTime date(123);
        EXPECT_FALSE(TryEncodeDate(c.Year, c.Month, c.Day, date));
        EXPECT_EQ(date.Value, 123); // left unchanged
        EXPECT_THROW(EncodeDate(c.Year, c.Month, c.Day), EConvertError);
    }
    TDateTime time;
    // Hour 24 is refused, so midnight at the end of a day has to be written as 0:00 of the next;
    // the last time accepted is 23:59:59.999.
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, time));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, time));
    EXPECT_TRUE(TryEncodeTime(23, 59, 59, 999, time));
}

TEST(DateTime, LeapYears) {
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2004));
    EXPECT_FALSE(IsLeapYear(2003));
    EXPECT_EQ(DaysInMonth(2004, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    // A month that does not exist has 0 days and raises nothing.
    EXPECT_EQ(DaysInMonth(2004, 13), 0);
}

TEST(DateTime, DateTimeToStrLeavesOutMidnight) {
    TDateTime day = EncodeDate(2004, 2, 29);
    EXPECT_EQ(DateTimeToStr(day), "2004/02/29");
    // Adding the fraction is right only because the day number is positive. One second past
    // midnight is enough to bring the time into the text.
    EXPECT_EQ(DateTimeToStr(TDateTime(day.Value + EncodeTime(0, 0, 1, 0).Value)),
              "2004/02/29 00:00:01");
    EXPECT_EQ(DateTimeToStr(TDateTime(-1.25)), "1899/12/29 06:00:00");
    EXPECT_EQ(DateTimeToStr(TDateTime(0)), "1899/12/30");
    // The fraction is dropped, not rounded: 18:00 still belongs to 29 February.
    EXPECT_EQ(DateToStr(TDateTime(38046.75)), "2004/02/29");
}

} // namespace
