// Conversions between the GBK and Big5 code pages, UTF-16 and UTF-8, and the process code page.
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Variant.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

// Text is converted between code page bytes, UTF-16 and UTF-8 and compared with literal results.
// The rows of this type must map one to one, because the loop runs each of them in both
// directions. Conversions that lose characters to "?" have tests of their own that go one way. The
// last tests set VANTREL_ACP and leave the code page argument out, which makes the conversions use
// the process code page.
struct RoundTrip {
    int CodePage;
    WideString Wide;
    AnsiString Ansi;
};

TEST(CodePage, GbkAndBig5RoundTripThroughUtf16) {
    const RoundTrip cases[] = {
        {936, u"中文", "\xD6\xD0\xCE\xC4"},
        {950, u"中文", "\xA4\xA4\xA4\xE5"},
        {936, u"A中B",
         "A\xD6\xD0"
         "B"},
        {936, u"昞\\", "\x95\x5C\\"},       // trail byte "\"
        {950, u"許功", "\xB3\x5C\xA5\x5C"}, // trail bytes "\"
        {950, u"乙弋", "\xA4\x41\xA4\x7C"}, // trail bytes "A" and "|"
        {936, u"", ""},
        {950, u"plain", "plain"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::to_string(c.CodePage) + " " + AnsiToUtf8(c.Ansi, c.CodePage));
        EXPECT_EQ(WideToAnsi(c.Wide, c.CodePage), c.Ansi);
        EXPECT_EQ(AnsiToWide(c.Ansi, c.CodePage), c.Wide);
        // The way through UTF-8 has to end at the same bytes as the way through UTF-16.
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(c.Ansi, c.CodePage), c.CodePage), c.Ansi);
    }
}

struct Unmappable {
    const char* Name;
    int CodePage;
    WideString Wide;
    AnsiString Expected;
};

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
    // The character outside the BMP takes two UTF-16 units but yields a single "?". An unknown
    // code page still passes ASCII through, so only the Chinese character is lost in the last row.
    const Unmappable cases[] = {
        {"Hangul in GBK", 936, u"a한b", "a?b"},
        {"simplified form in Big5", 950, u"们", "?"},
        {"character outside the BMP", 936, u"x😀y", "x?y"},
        {"unknown code page", 12345, u"中a", "?a"},
    };
    for (const Unmappable& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WideToAnsi(c.Wide, c.CodePage), c.Expected);
    }
}

TEST(CodePage, UndefinedBytesBecomeQuestionMarks) {
    EXPECT_EQ(AnsiToWide("ab\xD6", 936), u"ab?"); // lead byte without its trail
    EXPECT_EQ(AnsiToWide("\xA4", 950), u"?");
    // With no table to pair the bytes, each one becomes its own "?", hence two.
    EXPECT_EQ(AnsiToWide("\xD6\xD0", 12345), u"??"); // unknown code page
}

TEST(CodePage, BetweenCodePages) {
    EXPECT_EQ(ConvertCodePage("\xD6\xD0\xCE\xC4", 936, 950), "\xA4\xA4\xA4\xE5");
    EXPECT_EQ(ConvertCodePage("\xA4\xA4\xA4\xE5", 950, 936), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(AnsiToUtf8("\xD6\xD0", 936), "中");
    EXPECT_EQ(Utf8ToWide("中文"), u"中文");
    EXPECT_EQ(WideToUtf8(u"中文"), "中文");
    // A character the target lacks is one "?", whatever its length in the source.
    EXPECT_EQ(ConvertCodePage("a\xC3\xC7\x62", 936, 950), "a?b");
    EXPECT_EQ(Utf8ToAnsi("a们b", 950), "a?b");
    EXPECT_EQ(ConvertCodePage("\x95\x5C", 936, 950), "?"); // trail byte "\" stays in its character
}

TEST(CodePage, ProcessCodePageFromTheEnvironment) {
    struct Setting {
        const char* Value;
        int Expected;
    };
    // An unset variable, text that is no number and a negative number all fall back to 936.
    for (Setting s :
         {Setting{nullptr, 936}, Setting{"950", 950}, Setting{"abc", 936}, Setting{"-5", 936}}) {
        SCOPED_TRACE(s.Value ? s.Value : "unset");
        TScopedEnv acp("VANTREL_ACP", s.Value);
        EXPECT_EQ(GetACP(), s.Expected);
    }
}

TEST(CodePage, Big5AsProcessCodePage) {
    TScopedEnv acp("VANTREL_ACP", "950");
    EXPECT_EQ(WideToAnsi(u"中文"), "\xA4\xA4\xA4\xE5");
    EXPECT_EQ(AnsiToWide("\xA4\xA4\xA4\xE5"), u"中文");
    EXPECT_EQ(Ansi("許"), "\xB3\x5C");
    // Variant takes no code page, so its conversions follow the process code page too.
    EXPECT_EQ(Variant(u"中文").AsString(), "\xA4\xA4\xA4\xE5");
    EXPECT_EQ(Variant(AnsiString("\xA4\xA4")).AsWideString(), u"中");
    // Offset 1 holds the trail byte of the first character, so the match is at 2; under a
    // single-byte code page it would be 1.
    EXPECT_EQ(AnsiPos("\\", "\xB3\x5C\\"), 2u);
}

} // namespace
