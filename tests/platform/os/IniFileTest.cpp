// TIniFile: reading keys, integers and sections with the Windows profile rules.
#include "platform/os/IniFile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The lines of the test file; each test writes them with one kind of line end.
const std::vector<std::string> kProfileLines = {
    "; a comment before any section",
    "Orphan=outside any section",
    "[ Main ]",
    "  Name  =  Value with blanks  ",
    "UPPER=1",
    "lower=2",
    "Dup=first",
    "Dup=second",
    "NoEquals line",
    ";Commented=out",
    "Comment=abc ; not a comment",
    "Quoted=\"  padded  \"",
    "Single='x'",
    "Mismatch=\"abc'",
    "Hex=0x1F",
    "Negative=-5",
    "NotNumber=12abc",
    "Empty=",
    "=no name",
    "[unterminated",
    "AfterBadHeader=still Main",
    "[main]",
    "Name=second section",
    "Extra=hidden by the first section",
    "[Other]",
    "K=v",
    "[\xD6\xD0\x95\x5D]", // 中 and a character whose trail byte is "]"
    "Chinese=\xCE\xC4",
};

// The last line gets its line end too, so the three variants of the file differ in nothing but the
// line ends.
std::string Join(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string text;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

// The test framework builds a new object for each test, so each one reads a freshly written file.
class IniFileTest : public testing::TestWithParam<const char*> {
protected:
    // Must stay declared before ini_: members are initialised in this order, and the file is
    // written into this directory while ini_ is being built.
    TTempDir dir_;
    TIniFile ini_{dir_.Write("test.ini", Join(kProfileLines, GetParam()))};
};

struct KeyCase {
    const char* Section;
    const char* Key;
    const char* Expected; // with default "(default)"
};

TEST_P(IniFileTest, ReadString) {
    // Names match in either case and the first match wins, for keys as for sections: Dup gives
    // "first", and Extra, found only under the second [main], gives the default. A header without
    // its closing bracket does not end the section, so AfterBadHeader still belongs to Main. A
    // matching pair of quotes is removed and the blanks inside it are kept, while a mismatched
    // pair stays. A key with nothing after the equals sign gives an empty text, not the default.
    const KeyCase cases[] = {
        {"Main", "Name", "Value with blanks"},
        {"MAIN", "name", "Value with blanks"},
        {"main", "upper", "1"},
        {"Main", "LOWER", "2"},
        {"Main", "Dup", "first"},
        {"Main", "NoEquals line", "(default)"},
        {"Main", "Commented", "(default)"},
        {"Main", "Comment", "abc ; not a comment"},
        {"Main", "Quoted", "  padded  "},
        {"Main", "Single", "x"},
        {"Main", "Mismatch", "\"abc'"},
        {"Main", "Empty", ""},
        {"Main", "AfterBadHeader", "still Main"},
        {"Main", "Extra", "(default)"},
        {"Main", "Orphan", "(default)"},
        {"Other", "K", "v"},
        {"Other", "Name", "(default)"},
        {"Missing", "K", "(default)"},
        {"\xD6\xD0\x95\x5D", "Chinese", "\xCE\xC4"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        EXPECT_EQ(ini_.ReadString(c.Section, c.Key, "(default)"), c.Expected);
    }
    EXPECT_TRUE(ini_.SectionExists("other"));
    EXPECT_FALSE(ini_.SectionExists("unterminated"));
}

TEST_P(IniFileTest, ReadInteger) {
    struct IntegerCase {
        const char* Key;
        int Expected; // with default 211
    };
    // The default is given for a missing key, an empty value and any text that is not wholly a
    // number, so 12abc gives 211 and not 12. Hexadecimal is accepted: 0x1F is 16 + 15 = 31.
    for (IntegerCase c :
         {IntegerCase{"Hex", 31}, IntegerCase{"Negative", -5}, IntegerCase{"UPPER", 1},
          IntegerCase{"NotNumber", 211}, IntegerCase{"Empty", 211}, IntegerCase{"Missing", 211},
          IntegerCase{"Name", 211}}) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(ini_.ReadInteger("Main", c.Key, 211), c.Expected);
    }
}

TEST_P(IniFileTest, ReadSectionValuesInFileOrder) {
    // Holds a line beforehand to show that the call replaces the contents and does not add to
    // them.
    TStringList lines{"replaced"};
    ini_.ReadSectionValues("MAIN", lines);
    // Both Dup lines are listed here, although ReadString finds only the first. Values are trimmed
    // and lose their quotes as there. Comments, lines without an equals sign or without a name,
    // and the whole second [main] are left out.
    EXPECT_EQ(lines.Lines(), (std::vector<AnsiString>{
                                 "Name=Value with blanks", "UPPER=1", "lower=2", "Dup=first",
                                 "Dup=second", "Comment=abc ; not a comment", "Quoted=  padded  ",
                                 "Single=x", "Mismatch=\"abc'", "Hex=0x1F", "Negative=-5",
                                 "NotNumber=12abc", "Empty=", "AfterBadHeader=still Main"}));
    // A section that is not found empties the list, so the lines of the earlier call do not
    // linger.
    ini_.ReadSectionValues("Missing", lines);
    EXPECT_TRUE(lines.Empty());
}

INSTANTIATE_TEST_SUITE_P(LineEnds, IniFileTest, testing::Values("\r\n", "\n", "\r"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Compared as std::string because == on the bare pointers would
                             // compare addresses. The names are spelled out since a test name may
                             // not hold line-end characters.
                             return std::string(info.param) == "\r\n" ? "CrLf"
                                    : std::string(info.param) == "\n" ? "Lf"
                                                                      : "Cr";
                         });

TEST(IniFile, MissingOrUnreadableFileGivesDefaults) {
    TTempDir dir;
    // An absent file, a directory and an empty path all give a usable object that answers with the
    // defaults and raises nothing.
    for (const std::string& path : {dir / "absent.ini", dir.Path(), std::string()}) {
        SCOPED_TRACE(path);
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("Main", "Name", "fallback"), "fallback");
        EXPECT_EQ(ini.ReadInteger("Main", "Port", 211), 211);
        EXPECT_FALSE(ini.SectionExists("Main"));
    }
}

TEST(IniFile, Utf8FileWithByteOrderMark) {
    TTempDir dir;
    TScopedEnv acp("VANTREL_ACP", "936");
    TIniFile ini(dir.Write("bom.ini", "\xEF\xBB\xBF[Main]\r\nName=中文\r\n"));
    // The file is UTF-8 but the value comes back in code page 936, where 中文 is D6 D0 CE C4.
    EXPECT_EQ(ini.ReadString("Main", "Name", ""), "\xD6\xD0\xCE\xC4");
}

// 中文 in UTF-16, both byte orders, after their byte-order marks.
TEST(IniFile, Utf16FilesWithByteOrderMark) {
    TTempDir dir;
    TScopedEnv acp("VANTREL_ACP", "936");
    // The length is given because the text is full of null bytes: 2 for the mark and 8 units of 2
    // bytes make 18.
    const std::string little("\xFF\xFE[\0M\0]\0\n\0N\0=\0\x2D\x4E\x87\x65", 18);
    // The same 18 bytes in the other order and one more, half a unit at the end, which must not
    // spoil the text before it.
    const std::string big("\xFE\xFF\0[\0M\0]\0\n\0N\0=\x4E\x2D\x65\x87\0", 19);
    for (const std::string& bytes : {little, big}) {
        TIniFile ini(dir.Write("utf16.ini", bytes));
        EXPECT_EQ(ini.ReadString("M", "N", ""), "\xD6\xD0\xCE\xC4");
        EXPECT_EQ(ini.Problem(), "");
    }
}

TEST(IniFile, ProblemSaysWhyAFileGaveNoText) {
    TTempDir dir;
    struct TCase {
        std::string Path;
        std::string Problem;
    };
    // A file of nothing but blanks and line ends counts as empty. The binary text is split after
    // \x7F because the E that follows is a hexadecimal digit and would be drawn into the escape.
    const TCase cases[] = {
        {dir / "absent.ini", "the file is missing"},
        {dir.Write("empty.ini", " \r\n"), "the file is empty"},
        {dir.Write("binary.ini", std::string("\x7F"
                                             "ELF\0\x01",
                                             6)),
         "the file is not text"},
        {dir.Write("good.ini", "[Main]\nA=1\n"), ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TIniFile(c.Path).Problem(), c.Problem) << c.Path;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the message and leaves its remainder open.
    EXPECT_EQ(TIniFile(dir.Path()).Problem().rfind("the file cannot be read", 0), 0u);
}

TEST(IniFile, MalformedBytesAreSkipped) {
    TTempDir dir;
    // After a good section come a null, stray bytes, broken headers, a lone equals sign and a last
    // byte that begins a double-byte character without finishing it. None of them may cost the key
    // read before.
    const char garbage[] = "[Main]\nA=1\n\0\x01\xFF[\n]\n=\n[[]]\n\xD6";
    // sizeof counts the null that closes the literal, hence the minus one; the null within the
    // text is kept.
    TIniFile ini(dir.Write("garbage.ini", std::string_view(garbage, sizeof garbage - 1)));
    EXPECT_EQ(ini.ReadString("Main", "A", ""), "1");
}

} // namespace
