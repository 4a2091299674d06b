// Conversion of every variant kind to text, ANSI and wide.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Checks narrow and wide text of a variant against literal strings, and the digits of a
// floating-point text against the C library as reference. The narrow cases form a table run
// through both AsString and VarToStr; the float test calls FloatToStr directly, over chosen edge
// values and then a seeded random sweep. Tests that hold Chinese text first set VANTREL_ACP to 936
// for their scope, since these four bytes match the wide literal only under that code page.
const AnsiString kGbkChinese = "\xD6\xD0\xCE\xC4"; // 中文 in code page 936

// Adds whole days to a fraction of a day: 13:45:30 is 49530 of 86400 seconds, about 0.5733.
TDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return TDateTime(EncodeDate(year, month, day).Value +
                     EncodeTime(hour, minute, second, 0).Value);
}

struct TextCase {
    const char* Name;
    Variant Value;
    AnsiString Expected;
};

TEST(VariantText, EachKindGivesThePlatformText) {
    TScopedEnv acp("VANTREL_ACP", "936");
    // Floats keep 15 significant digits, so 123456789012345678 rounds to 1.23456789012346E17.
    // Currency counts ten-thousandths: 123400 is 12.34. The int64 is 2^53 + 1, which no double
    // holds, so a detour through double would change its last digit.
    const TextCase cases[] = {
        {"tenth", Variant(0.1), "0.1"},
        {"third", Variant(1.0 / 3), "0.333333333333333"},
        {"1E20", Variant(1e20), "1E20"},
        {"18 digits", Variant(123456789012345678.0), "1.23456789012346E17"},
        {"1E-6", Variant(1e-6), "1E-6"},
        {"1E-4 stays fixed", Variant(0.0001), "0.0001"},
        {"1E-5 turns scientific", Variant(0.00001), "1E-5"},
        {"15 digits stay fixed", Variant(1e14), "100000000000000"},
        {"16 digits turn scientific", Variant(1e15), "1E15"},
        {"largest whole number of 15 digits", Variant(999999999999999.0), "999999999999999"},
        {"negative whole number", Variant(-42.0), "-42"},
        {"negative", Variant(-2.5), "-2.5"},
        {"zero", Variant(0.0), "0"},
        {"single", Variant(0.5f), "0.5"},
        {"currency 12.34", Variant(Currency{123400}), "12.34"},
        {"currency 100", Variant(Currency{1000000}), "100"},
        {"currency four decimals", Variant(Currency{123456}), "12.3456"},
        {"negative currency", Variant(Currency{-5000}), "-0.5"},
        {"smallint", Variant(int16_t{-5}), "-5"},
        {"integer", Variant(int32_t{123}), "123"},
        {"byte", Variant(uint8_t{255}), "255"},
        {"int64", Variant(int64_t{9007199254740993}), "9007199254740993"},
        {"true", Variant(true), "True"},
        {"false", Variant(false), "False"},
        {"date at midnight", Variant(EncodeDate(2004, 2, 29)), "2004/02/29"},
        {"date with time", Variant(At(2004, 2, 29, 13, 45, 30)), "2004/02/29 13:45:30"},
        {"empty", Variant(), ""},
        {"null", Variant::Null(), ""},
        {"ANSI Chinese", Variant(kGbkChinese), kGbkChinese},
        {"wide Chinese", Variant(u"中文"), kGbkChinese},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Value.AsString(), c.Expected);
        EXPECT_EQ(VarToStr(c.Value), c.Expected);
    }
}

// The digits of a double's text are printf's, rounded to the precision's significant digits:
// read back, the text gives the number printf's "%.*e" gives.
TEST(VariantText, FloatTextHasPrintfsDigits) {
    auto expectPrintfsDigits = [](double number, int precision) {
        // Random bit patterns include infinities and NaN; a NaN equals nothing, itself included,
        // so the comparison would fail.
        if (!std::isfinite(number))
            return;
        char printed[64];
        // The buffer holds the longest text.
        (void)std::snprintf(printed, sizeof printed, "%.*e", precision - 1, number);
        // Numbers are compared, not strings, because the layouts differ: 1E20 against
        // 1.00000000000000e+20.
        EXPECT_EQ(std::strtod(FloatToStr(number, precision).c_str(), nullptr),
                  std::strtod(printed, nullptr))
            << printed << " at precision " << precision;
    };
    // These values sit where rounding or layout changes: 999999999999999.5 carries into a
    // sixteenth digit and becomes 1E15. The largest double rounds up at 15 digits, so both sides
    // read back as infinity and still match.
    const double numbers[] = {-0.0,
                              0.1 + 0.2,
                              -2.0 / 3,
                              -98765.4321,
                              0.00012345,
                              -0.000012345,
                              1e-300,
                              4.9e-324,
                              99999999999999.9,
                              999999999999999.5,
                              1e15 + 2,
                              -1e17,
                              1.5e300,
                              std::numeric_limits<double>::max(),
                              9.999999999999995,
                              0.9999999999999999,
                              12345.000000000002};
    for (double number : numbers)
        for (int precision : {7, 15})
            expectPrintfsDigits(number, precision);
    // The fixed seed repeats the same numbers on each run, so a failure can be reproduced.
    std::mt19937_64 random(47);
    for (int i = 0; i < 20000; ++i) {
        double bits = 0;
        const uint64_t pattern = random();
        std::memcpy(&bits, &pattern, sizeof bits);
        expectPrintfsDigits(bits, 15);
        // Raw bit patterns are mostly huge or tiny; dividing the low 32 bits by 7 adds magnitudes
        // up to about 3.07e8, mostly with endless fractions.
        expectPrintfsDigits(static_cast<double>(static_cast<int32_t>(pattern)) / 7, 15);
    }
}

TEST(VariantText, WideTextOfEachKind) {
    TScopedEnv acp("VANTREL_ACP", "936");
    EXPECT_EQ(Variant(kGbkChinese).AsWideString(), u"中文");
    EXPECT_EQ(Variant(u"中文").AsWideString(), u"中文");
    EXPECT_EQ(Variant(0.1).AsWideString(), u"0.1");
    EXPECT_EQ(Variant::Null().AsWideString(), u"");
    EXPECT_EQ(VarToWideStr(Variant(true)), u"True");
}

TEST(VariantText, AnArrayHasNoText) {
    // An array raises, unlike the empty and null variants, whose text is an empty string.
    EXPECT_THROW(Variant::ArrayOf({1, 2}).AsString(), EVariantTypeCastError);
}

} // namespace
