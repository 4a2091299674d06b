// The double-byte-aware search AnsiPos and the character length it steps by.
#include "platform/rtl/AnsiString.h"

#include <gtest/gtest.h>

namespace {

// Byte strings are searched under code pages 936, 950 and 1252; results are byte offsets from 0,
// or npos for no match. In a double-byte code page the second byte of a character may equal an
// ASCII character such as a backslash, so a plain byte search could report a match in the middle
// of a character. The table runs AnsiPos over such texts, and the second test checks the lengths
// and lead bytes that the stepping rests on.
constexpr size_t kNone = std::string_view::npos;

struct SearchCase {
    const char* Name;
    int CodePage;
    std::string_view Pattern;
    std::string_view Text;
    size_t From;
    size_t Expected;
};

TEST(AnsiPos, NeverMatchesInsideADoubleByteCharacter) {
    // In the first row the byte 5C at offset 1 belongs to the character begun by 95, so the search
    // steps from 0 to 2 and finds the real backslash there. Some literals are split because a hex
    // escape would swallow a following "A" as one more digit.
    const SearchCase cases[] = {
        {"GBK trail backslash", 936, "\\", "\x95\x5C\\", 0, 2},
        {"GBK trail backslash only", 936, "\\", "\x95\x5C", 0, kNone},
        {"GBK trail bar", 936, "|", "\x95\x7C|", 0, 2},
        {"GBK trail letter", 936, "A",
         "\x81\x41"
         "A",
         0, 2},
        {"GBK trail lower-case letter", 936, "a", "\x95\x61", 0, kNone},
        {"GBK across two characters", 936, "\x5C\x95", "\x95\x5C\x95\x5C", 0, kNone},
        {"GBK whole character", 936, "\x95\x5C", "a\x95\x5C", 0, 1},
        {"Big5 trail backslash", 950, "\\", "\xA4\x5C\\", 0, 2},
        {"Big5 trail bar", 950, "|", "\xA4\x7C", 0, kNone},
        {"Big5 trail letter", 950, "A", "\xA4\x41xA", 0, 3},
        {"single-byte code page finds the byte", 1252, "\\", "\x95\x5C", 0, 1},
        {"leftmost", 936, "ab", "xabab", 0, 1},
        {"from an offset", 936, "ab", "xabab", 2, 3},
        {"case counts", 936, "A", "a", 0, kNone},
        {"empty pattern", 936, "", "abc", 0, kNone},
        {"pattern longer than text", 936, "abcd", "abc", 0, kNone},
        {"lone lead byte at the end", 936, "\xD6", "a\xD6", 0, 1},
        {"quote after a lead byte is no trail", 936, "'", "\x81'", 0, 1},
        {"blank after a Big5 lead byte is no trail", 950, " ", "\xA4 x", 0, 1},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AnsiPos(c.Pattern, c.Text, c.From, c.CodePage), c.Expected);
    }
}

TEST(AnsiPos, CharacterLength) {
    EXPECT_EQ(CharLengthAt("\xD6\xD0"
                           "a",
                           0, 936),
              2u);
    EXPECT_EQ(CharLengthAt("\xD6\xD0"
                           "a",
                           2, 936),
              1u);
    EXPECT_EQ(CharLengthAt("a\xD6", 1, 936), 1u); // no trail byte follows
    EXPECT_EQ(CharLengthAt("\xD6\xD0", 0, 1252), 1u);
    EXPECT_TRUE(IsLeadByte(0x81, 950));
    // 0x80 and 0xFF lie just outside the GBK lead bytes, 0x81 to 0xFE.
    EXPECT_FALSE(IsLeadByte(0x80, 936));
    EXPECT_FALSE(IsLeadByte(0xFF, 936));
}

} // namespace
