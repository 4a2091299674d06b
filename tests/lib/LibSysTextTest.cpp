// Tests of the shared text, variant and date helpers.
#include "lib/LibSys.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A GBK character whose trail byte is "\" and one whose trail byte is "@".
const std::string kTrailBackslash = "\x81\x5C";
const std::string kTrailAt = "\x81\x40";

// Numbers below 1 or past the last field give empty text, the same as an empty field, so the
// result alone does not tell them apart. An empty delimiter never splits: field 1 is the whole
// text.
TEST(GetDelimitedFieldTest, FieldsCountFromOne) {
    struct Case {
        std::string Text;
        std::string Delimiter;
        int N;
        std::string Expected;
    };
    // The date literal is split in two because a hex escape takes in all hex digits that follow
    // it. In the last two cases the first backslash byte belongs to a double-byte character, so
    // only the second one separates the fields.
    const Case cases[] = {
        {"A;B;C", ";", 1, "A"},
        {"A;B;C", ";", 2, "B"},
        {"A;B;C", ";", 3, "C"},
        {"A;B;C", ";", 4, ""},
        {"A;B;C", ";", 0, ""},
        {"A;B;C", ";", -1, ""},
        {"A;;C", ";", 2, ""},
        {"A;;C", ";", 3, "C"},
        {"A;", ";", 1, "A"},
        {"A;", ";", 2, ""},
        {"A;", ";", 3, ""},
        {"", ";", 1, ""},
        {"ABC", ";", 1, "ABC"},
        {"A;B", "", 1, "A;B"},
        {"A;B", "", 2, ""},
        {"A<>B<>C", "<>", 2, "B"},
        {"P01\x03ITEM\x03"
         "20040101",
         "\x03", 3, "20040101"},
        {kTrailBackslash + "\\B", "\\", 1, kTrailBackslash},
        {kTrailBackslash + "\\B", "\\", 2, "B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDelimitedField(c.Text, c.Delimiter, c.N), c.Expected)
            << "\"" << c.Text << "\" field " << c.N;
}

// The call removes the token and its delimiter from the text itself. After the last token the text
// is empty, which lets a caller loop until nothing is left.
TEST(CutTokenTest, WalksTheListFromTheLeft) {
    AnsiString text = "A,B";
    AnsiString token;
    CutToken(text, ",", token);
    EXPECT_EQ(token, "A");
    EXPECT_EQ(text, "B");
    CutToken(text, ",", token);
    EXPECT_EQ(token, "B");
    EXPECT_EQ(text, "");
}

// A leading delimiter gives an empty token with "B" still to come, so the end of the list shows in
// the rest and not in the token. Only the first delimiter is used up: "A::B::C" leaves "B::C".
TEST(CutTokenTest, WithoutDelimiterTakesTheWholeText) {
    struct Case {
        std::string Text;
        std::string Delimiter;
        std::string Token;
        std::string Rest;
    };
    const Case cases[] = {
        {"ABC", ",", "ABC", ""},
        {"A,B", "", "A,B", ""},
        {",B", ",", "", "B"},
        {"A::B::C", "::", "A", "B::C"},
        {kTrailBackslash + "x\\y", "\\", kTrailBackslash + "x", "y"},
    };
    for (const Case& c : cases) {
        AnsiString text = c.Text;
        // Old content shows that the token is replaced even when the new one is empty.
        AnsiString token = "stale";
        CutToken(text, c.Delimiter, token);
        EXPECT_EQ(token, c.Token) << c.Text;
        EXPECT_EQ(text, c.Rest) << c.Text;
    }
}

// TDateTime(0) is the answer to any text that is no date. The text must be exactly eight digits: 7
// or 9 characters fail, as do blanks and signs inside, which a lenient number conversion might
// accept. The parts must also form a real day, so 20040229 is read and 20030229 is not.
TEST(YmdToDateTest, ReadsOnlyRealEightCharacterDates) {
    struct Case {
        std::string Text;
        TDateTime Expected;
    };
    const Case cases[] = {
        {"20040229", EncodeDate(2004, 2, 29)},
        {"00010101", EncodeDate(1, 1, 1)},
        {"20030229", TDateTime(0)},
        {"2004013", TDateTime(0)},
        {"200401311", TDateTime(0)},
        {"00000101", TDateTime(0)},
        {"20041301", TDateTime(0)},
        {"20040100", TDateTime(0)},
        {"2004AB01", TDateTime(0)},
        {"20042 01", TDateTime(0)},
        {"2004 201", TDateTime(0)},
        {" 2040201", TDateTime(0)},
        {"2004+201", TDateTime(0)},
        {"200402-1", TDateTime(0)},
        {"", TDateTime(0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YmdToDate(c.Text), c.Expected) << "\"" << c.Text << "\"";
}

// Eight bytes that hold double-byte characters are no date, in either code page.
TEST(YmdToDateTest, DoubleByteCharactersMakeNoDate) {
    // Each of these characters takes two bytes in both code pages, so "200402" plus one character
    // makes eight bytes.
    const char* texts[] = {"200402一", "2004一01", "２０0201", "2004年02", "2０40201"};
    for (int codePage : {936, 950}) {
        for (const char* utf8 : texts) {
            const AnsiString text = Utf8ToAnsi(utf8, codePage);
            SCOPED_TRACE(std::to_string(codePage) + " " + utf8);
            // Checks the sample itself: with another length the text would be refused for its
            // size, and the test would prove nothing about its characters.
            ASSERT_EQ(text.size(), 8u);
            EXPECT_EQ(YmdToDate(text), TDateTime(0));
        }
    }
}

// The chosen value keeps its own type, an integer in one case and a string in the other.
TEST(IIfVarTest, ChoosesByFlag) {
    EXPECT_EQ(IIfVar(true, Variant(int32_t{1}), Variant("b")), Variant(int32_t{1}));
    EXPECT_EQ(IIfVar(false, Variant(int32_t{1}), Variant("b")), Variant("b"));
}

// An empty string, a zero and an array without elements are values, although they look empty.
TEST(VarIsEmptyOrNullTest, OnlyEmptyAndNull) {
    EXPECT_TRUE(VarIsEmptyOrNull(Variant()));
    EXPECT_TRUE(VarIsEmptyOrNull(Variant::Null()));
    EXPECT_FALSE(VarIsEmptyOrNull(Variant("")));
    EXPECT_FALSE(VarIsEmptyOrNull(Variant(int32_t{0})));
    EXPECT_FALSE(VarIsEmptyOrNull(Variant::CreateArray({{0, -1}})));
}

// Empty text is the answer to an unknown unit, a value that is neither text nor a date, a text
// that is no date, and a result outside the years 1 to 9999.
TEST(ShiftYmdDateTest, ShiftsByDaysMonthsAndYears) {
    struct Case {
        Variant Value;
        std::string Unit;
        int Amount;
        std::string Expected;
    };
    // A month or year shift keeps the day unless the target month is shorter: 20040131 plus one
    // month gives 20040229. Going back 25 months from 200401 crosses two year ends, to 200112. The
    // time of day in a date value, here 0.75, is dropped. The largest amounts check that the
    // arithmetic ends in empty text instead of wrapping around to some valid date.
    const Case cases[] = {
        {Variant("20040131"), "M", 1, "20040229"},
        {Variant("20030131"), "M", 1, "20030228"},
        {Variant("20040131"), "m", -1, "20031231"},
        {Variant("20041231"), "M", 1, "20050131"},
        {Variant("20041201"), "M", 1, "20050101"},
        {Variant("20040101"), "M", -1, "20031201"},
        {Variant("20040331"), "M", 1, "20040430"},
        {Variant("20040115"), "M", -25, "20011215"},
        {Variant("20040115"), "M", 0, "20040115"},
        {Variant("20040301"), "D", -1, "20040229"},
        {Variant("20041231"), "d", 1, "20050101"},
        {Variant("20040229"), "Y", 1, "20050228"},
        {Variant("20040229"), "y", 4, "20080229"},
        {Variant(WideString(u"20040101")), "D", 1, "20040102"},
        {Variant(TDateTime(EncodeDate(2004, 1, 31).Value + 0.75)), "M", 1, "20040229"},
        {Variant("20040131"), "W", 1, ""},
        {Variant("20040131"), "", 1, ""},
        {Variant(int32_t{20040131}), "D", 1, ""},
        {Variant(), "D", 1, ""},
        {Variant::Null(), "D", 1, ""},
        {Variant("20030229"), "D", 1, ""},
        {Variant(TDateTime(0)), "D", 1, ""},
        {Variant("99991231"), "D", 1, ""},
        {Variant("99991201"), "M", 1, ""},
        {Variant("00010115"), "M", -1, ""},
        {Variant("20040101"), "M", 2147483647, ""},
        {Variant("20040101"), "Y", -2147483647, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftYmdDate(c.Value, c.Unit, c.Amount), c.Expected)
            << c.Value.AsString() << " " << c.Unit << " " << c.Amount;
}

// Inserted text is not searched again: "aab" with "ab" to "bbaa" becomes "abbaa" and stops there,
// and "$$" to "[$$]" does not run on forever. If pattern and replacement differ only in letter
// case, nothing is replaced, though Trim still applies, and an empty pattern changes nothing.
TEST(ReplaceAllTextTest, ReplacesEveryOccurrence) {
    struct Case {
        std::string Text;
        std::string Pattern;
        std::string Replacement;
        bool Trim;
        std::string Expected;
    };
    // In the last two cases the first "@" is the trail byte of a character and cannot begin a
    // match. With one more "@" after it there is no pair; with two, that pair is replaced.
    const Case cases[] = {
        {"select * from $$MRPTA", "$$", "DB..", false, "select * from DB..MRPTA"},
        {"from $$MRPTA join $$MRPTB", "$$", "", true, "from MRPTA join MRPTB"},
        {"  $$INVMB\t", "$$", "", true, "INVMB"},
        {"  $$INVMB ", "$$", "", false, "  INVMB "},
        {"abc and abc", "abc", "ABC", false, "abc and abc"},
        {" abc ", "abc", "ABC", true, "abc"},
        {"no marker", "", "x", false, "no marker"},
        {"a$$b$$", "$$", "[$$]", false, "a[$$]b[$$]"},
        {"aab", "ab", "bbaa", false, "abbaa"},
        {kTrailAt + "@X", "@@", "!", false, kTrailAt + "@X"},
        {kTrailAt + "@@X", "@@", "!", false, kTrailAt + "!X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAllText(c.Text, c.Pattern, c.Replacement, c.Trim), c.Expected)
            << "\"" << c.Text << "\"";
}

// A pattern and a replacement that differ only in a trail byte's letter case are two characters,
// not one in two cases: the replacement happens.
TEST(ReplaceAllTextTest, DoubleByteTwinsAreNoCaseVariants) {
    struct TPair {
        int CodePage;
        const char* Pattern;     // UTF-8; trail byte an upper-case letter
        const char* Replacement; // the same lead byte, the trail byte in lower case
    };
    // Lower-casing these byte by byte would make both sides of a pair equal, and the replacement
    // would be skipped as a mere change of case.
    const TPair pairs[] = {{950, "且", "半"}, {950, "乙", "兀"}, {950, "睪", "筠"},
                           {936, "丅", "乥"}, {936, "奩", "妝"}, {936, "揙", "搊"}};
    for (const TPair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.Pattern) + pair.Replacement);
        // ReplaceAllText takes no code page argument, so the process setting must match the bytes
        // of the pair. It is restored at the end of each pass.
        TScopedEnv acp("VANTREL_ACP", std::to_string(pair.CodePage));
        const AnsiString pattern = Utf8ToAnsi(pair.Pattern, pair.CodePage);
        const AnsiString replacement = Utf8ToAnsi(pair.Replacement, pair.CodePage);
        EXPECT_EQ(ReplaceAllText("a" + pattern + "b", pattern, replacement, false),
                  "a" + replacement + "b");
    }
}

} // namespace
