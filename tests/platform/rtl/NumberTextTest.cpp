// Reading numbers from text, and the text helpers that configuration readers lean on.
#include "platform/rtl/AnsiString.h"

#include <gtest/gtest.h>

namespace {

// Texts are given to TryStrToInt and TryStrToFloat, which report success as their result and pass
// the number out through the second argument. The whole text has to be a number; a valid
// beginning, as in "12abc", is not enough. The remaining tests cover trimming, quoting, letter
// case and the splitting of text into lines.
struct IntegerText {
    const char* Text;
    bool Valid;
    int Expected;
};

TEST(NumberText, Integers) {
    // Both "$" and "0x" introduce hex digits: 1F is 16 + 15 = 31. One above 2147483647 no longer
    // fits an int and is refused, not wrapped. A sign may stand only at the front, so "0x-5"
    // fails.
    const IntegerText cases[] = {
        {"42", true, 42},         {"-7", true, -7},
        {"+3", true, 3},          {" 5 ", true, 5},
        {"0x1F", true, 31},       {"0X1f", true, 31},
        {"$1F", true, 31},        {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"0x", false, 0},
        {"12abc", false, 0},      {"1.5", false, 0},
        {"", false, 0},           {"-", false, 0},
        {"0x-5", false, 0},       {"--5", false, 0},
    };
    for (const IntegerText& c : cases) {
        SCOPED_TRACE(c.Text);
        int value = -99;
        EXPECT_EQ(TryStrToInt(c.Text, value), c.Valid);
        // What a failed call leaves in value is not checked.
        if (c.Valid) {
            EXPECT_EQ(value, c.Expected);
        }
    }
}

struct FloatText {
    const char* Text;
    bool Valid;
    double Expected;
};

TEST(NumberText, Floats) {
    // The decimal sign is a point, never a comma. 1e400 is beyond the range of a double and fails
    // instead of becoming infinity.
    const FloatText cases[] = {
        {"1.5", true, 1.5}, {"-2.5E3", true, -2500}, {".5", true, 0.5},  {"+7", true, 7},
        {"1,5", false, 0},  {"inf", false, 0},       {"-nan", false, 0}, {"1e400", false, 0},
        {"", false, 0},     {"0x10", false, 0},      {"+-1", false, 0},
    };
    for (const FloatText& c : cases) {
        SCOPED_TRACE(c.Text);
        double value = -99;
        EXPECT_EQ(TryStrToFloat(c.Text, value), c.Valid);
        if (c.Valid) {
            EXPECT_DOUBLE_EQ(value, c.Expected);
        }
    }
}

TEST(NumberText, TextHelpers) {
    EXPECT_EQ(QuotedStr("O'Neil"), "'O''Neil'");
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(TrimView("  \xD6\xD0  "), "\xD6\xD0");
    EXPECT_EQ(UpperCase("ab\xD6\xD0z"), "AB\xD6\xD0Z");
    EXPECT_TRUE(SameText("Batch Setting", "BATCH setting"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(IntToStr(-12), "-12");
}

TEST(NumberText, SplitLinesAtEveryLineEnd) {
    using Lines = std::vector<std::string_view>;
    // A carriage return directly followed by a line feed is one line end; alone, each of them is
    // one too.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    // A line end closes its line and starts no empty one after it.
    EXPECT_EQ(SplitLines("a\r\n"), (Lines{"a"}));
    EXPECT_EQ(SplitLines("a\n\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), Lines{});
}

} // namespace
