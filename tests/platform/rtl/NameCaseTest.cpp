// Case folding and comparison of names: ASCII letters fold, double-byte characters never do,
// whatever their trail byte.
#include "platform/rtl/AnsiString.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Characters whose trail bytes differ only in ASCII letter case, and a name holding them.
struct TTwinCase {
    int CodePage;
    const char* Upper; // UTF-8: trail byte in A-Z
    const char* Lower; // trail byte in a-z
};

const TTwinCase kTwins[] = {
    {950, "且", "半"}, {950, "乙", "兀"}, {950, "睪", "筠"}, {950, "焰", "痘"},
    {936, "丅", "乥"}, {936, "朎", "杄"}, {936, "奩", "妝"}, {936, "揙", "搊"},
};

TEST(NameCase, DoubleByteTwinsStayApart) {
    for (const TTwinCase& c : kTwins) {
        SCOPED_TRACE(std::string(c.Upper) + c.Lower);
        TScopedEnv acp("VANTREL_ACP", std::to_string(c.CodePage).c_str());
        const AnsiString upper = "ab" + Utf8ToAnsi(c.Upper, c.CodePage) + "cd";
        const AnsiString lower = "AB" + Utf8ToAnsi(c.Lower, c.CodePage) + "CD";
        EXPECT_FALSE(SameText(upper, lower));
        EXPECT_NE(CompareText(upper, lower), 0);
        EXPECT_EQ(CompareText(upper, lower), -CompareText(lower, upper));
        EXPECT_TRUE(SameText(upper, "AB" + Utf8ToAnsi(c.Upper, c.CodePage) + "Cd"));
        EXPECT_EQ(AnsiToUtf8(UpperCase(lower), c.CodePage), std::string("AB") + c.Lower + "CD");
        EXPECT_EQ(AnsiToUtf8(LowerCase(upper), c.CodePage), std::string("ab") + c.Upper + "cd");
    }
}

TEST(NameCase, FoldsAsciiLettersOnly) {
    struct TCase {
        std::string_view A;
        std::string_view B;
        int Expected;
    };
    const TCase cases[] = {
        {"abc", "ABC", 0}, {"abc", "ABD", -1},    {"ab", "ABC", -1},   {"_", "A", 1},
        {"", "", 0},       {"a\xC9", "A\xC9", 0}, {"\xE9", "\xC9", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " " + std::string(c.B));
        EXPECT_EQ(CompareText(c.A, c.B, 1252), c.Expected);
        EXPECT_EQ(CompareText(c.B, c.A, 1252), -c.Expected);
    }
}

// The engines' names are UTF-8, whose bytes from 0x80 on never fold, whatever the ANSI code page:
// read as GBK or Big5 pairs, the letter after a character would be taken for a trail byte.
TEST(NameCase, Utf8NamesFoldEveryAsciiLetter) {
    struct TCase {
        const char* A;
        const char* B;
    };
    const TCase cases[] = {{"中a", "中A"}, {"品號xy", "品號XY"}, {"é_id", "é_ID"}, {"qa", "QA"}};
    for (int codePage : {936, 950}) {
        TScopedEnv acp("VANTREL_ACP", std::to_string(codePage).c_str());
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::to_string(codePage) + " " + c.A);
            EXPECT_TRUE(SameText(c.A, c.B, kCodePageUtf8));
            EXPECT_EQ(UpperCase(c.A, kCodePageUtf8), UpperCase(c.B, kCodePageUtf8));
            EXPECT_EQ(LowerCase(c.A, kCodePageUtf8), LowerCase(c.B, kCodePageUtf8));
        }
        EXPECT_FALSE(SameText("中a", "中b", kCodePageUtf8));
    }
}

// A lone lead byte at the end starts no character: the byte after it is its own.
TEST(NameCase, LeadByteBeforeAQuoteOrAtTheEnd) {
    EXPECT_EQ(UpperCase("\xA5'a", 950), "\xA5'A");
    EXPECT_EQ(UpperCase("a\xA5", 950), "A\xA5");
    EXPECT_EQ(UpperCase("\xA5\x62", 1252), "\xA5\x42");
}

} // namespace
