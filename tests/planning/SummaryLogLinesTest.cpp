// The log lines of the summary rows show every value as its variant text.
#include "planning/SummaryLogLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Matches don't overlap, as the search resumes just past each hit. The part must not be empty: the
// search would then find the same position again without end.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A row with one value in every column: each of its line's values shows the variant text.
TEST(SummaryLogLines, ShowEveryValueAsItsVariantText) {
    // The doubles include the two zeros, values on both sides of 1e15, and 0.1 + 0.2, which is not
    // the same double as 0.3.
    const Variant values[] = {Variant(0.0),   Variant(-0.0),        Variant(7),
                              Variant(-3.0),  Variant(2.5),         Variant(999999999999999.0),
                              Variant(1e15),  Variant(-1e17),       Variant(int64_t{1} << 40),
                              Variant("G01"), Variant::Null(),      Variant(0.1 + 0.2),
                              Variant(true),  Variant(int16_t{-5}), Variant(123456.0)};
    for (const Variant& value : values) {
        SCOPED_TRACE(value.AsString());
        // Both bounds are inclusive, so the row has 156 elements, enough for the widest of the
        // three lines.
        Variant row = Variant::CreateArray({VarArrayBound{0, 155}});
        for (int i = 0; i <= 155; ++i)
            row[i] = value;
        // The quotes on both sides make the match cover a whole value: '7' is not found inside
        // '17' or '7.5'.
        const std::string quoted = '\'' + value.AsString() + "'";
        // All elements hold the same value, so the counts prove how many values each line shows,
        // not which column each one came from.
        EXPECT_EQ(Occurrences(MrpxgLogLine(row), quoted), 21u);
        EXPECT_EQ(Occurrences(MrpxbLogLine(row), quoted), 148u);
        EXPECT_EQ(Occurrences(MrpxaLogLine(row), quoted), 156u);
    }
}

// Every column holding the value.
Variant RowOf(const Variant& value) {
    Variant row = Variant::CreateArray({VarArrayBound{0, 155}});
    for (int i = 0; i <= 155; ++i)
        row[i] = value;
    return row;
}

// A number's line is byte for byte the line of its variant text: the same row with the text in
// place of the number.
void ExpectLinesOfText(double number) {
    // Hexfloat shows the exact double, so neighbours that print alike in short decimal form can be
    // told apart in a failure.
    SCOPED_TRACE(testing::Message() << std::hexfloat << number);
    const Variant numbers = RowOf(Variant(number));
    // The inner Variant turns the number into its text and the outer one holds that text, so both
    // rows should print alike.
    const Variant texts = RowOf(Variant(Variant(number).AsString()));
    // The comparison is between strings, so it works for NaN too, which would not equal itself as
    // a number.
    EXPECT_EQ(MrpxgLogLine(numbers), MrpxgLogLine(texts));
    EXPECT_EQ(MrpxbLogLine(numbers), MrpxbLogLine(texts));
}

TEST(SummaryLogLines, WriteEachNumberAsItsVariantText) {
    // Many entries sit at rounding edges. Rounded to 15 digits, 999999999999999.4 stays
    // 999999999999999 while 999999999999999.5 becomes 1e15. 4.9e-324 is the smallest positive
    // double.
    const double numbers[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              0.5,
                              -27.5,
                              0.1,
                              0.1 + 0.2,
                              1.0 / 3,
                              -2.0 / 3,
                              123.456,
                              -98765.4321,
                              0.0001,
                              0.00012345,
                              0.00001,
                              -0.000012345,
                              1e-300,
                              4.9e-324,
                              99999999999999.9,
                              999999999999999.0,
                              999999999999999.4,
                              999999999999999.5,
                              -999999999999999.5,
                              1e15,
                              1e15 + 2,
                              123456789012345678.0,
                              -1e17,
                              1e20,
                              1.5e300,
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(),
                              9.999999999999995,
                              0.999999999999999,
                              0.9999999999999999,
                              5e-5,
                              12345.000000000002,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (double number : numbers)
        ExpectLinesOfText(number);
}

// Numbers of every magnitude and sign: sums of halves and cents as a summary has them, quotients,
// and random bit patterns.
TEST(SummaryLogLines, WriteRandomNumbersAsTheirVariantTexts) {
    // The fixed seed repeats the same engine sequence on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(47);
    std::uniform_int_distribution<int64_t> whole(-2000000, 2000000);
    // n / 3 stays below 666667 in size, so the scaled numbers reach at most about 6.7e35.
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        const double n = static_cast<double>(whole(random));
        // For n = 12345 the first two checks take 6172.5 and 123.45; the division by 7 mostly
        // gives endless decimals.
        ExpectLinesOfText(n / 2);
        ExpectLinesOfText(n / 100);
        ExpectLinesOfText(n / 7);
        ExpectLinesOfText(n / 3 * std::pow(10.0, exponent(random)));
        double bits = 0;
        const uint64_t pattern = random();
        // Copying the bytes keeps the bit pattern, where a cast would convert the integer's value.
        // Patterns can also give NaN, infinities and subnormal numbers.
        std::memcpy(&bits, &pattern, sizeof bits);
        ExpectLinesOfText(bits);
    }
}

} // namespace
