// Tests of the stored-password scramble.
#include "lib/SQLSa.h"

#include "tests/lib/LibTestSupport.h"

#include <algorithm>

namespace {

// A text of n bytes that runs through the whole byte range.
std::string SampleBytes(size_t n) {
    std::string text;
    // Because 37 is odd, no value repeats within 256 bytes. The text starts with 11, 48, 85 and
    // first wraps at i = 7, where 270 becomes 14.
    for (size_t i = 0; i < n; ++i)
        text += static_cast<char>((i * 37 + 11) % 256);
    return text;
}

// An empty text passes too, so callers check the length separately.
bool IsLowerHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

class SQLSaTest : public LibTest {
protected:
    // ServerPath is the test directory itself, which is why these tests look for the alert log
    // under Dir.
    void SetUp() override { WriteInstallKey({{"ServerPath", Dir}}); }
};

TEST_F(SQLSaTest, RoundTripsEveryLength) {
    for (size_t n = 0; n <= 40; ++n) {
        std::string password = SampleBytes(n);
        AnsiString stored = EncodeSQLSa(password);
        // Two digits stand for one byte, so 7 bytes give 14 digits. The empty password is the
        // exception: it is stored as 72 digits, never as an empty text.
        EXPECT_EQ(stored.size(), n == 0 ? 72 : 2 * n) << "length " << n;
        EXPECT_TRUE(IsLowerHex(stored)) << stored;
        EXPECT_EQ(DecodeSQLSa(stored), password) << "length " << n;
    }
    EXPECT_FALSE(AlertLogExists(Dir));
}

TEST_F(SQLSaTest, StoredFormIsFixed) {
    // Configuration files already written hold these texts: the scramble must not change.
    EXPECT_EQ(EncodeSQLSa("Sa#2004"), "9a2c8c19600c43");
    EXPECT_EQ(EncodeSQLSa("DecodeSQLSa"), "22ac8db7c859352a626a85");
}

TEST_F(SQLSaTest, DecodesSpecialForms) {
    const AnsiString chinese = Ansi("数据库密码");
    struct Case {
        std::string Stored;
        std::string Expected;
    };
    // Decoding drops a lone final digit and accepts either letter case. The sentinel decodes to an
    // empty password, so it cannot itself serve as one.
    const Case cases[] = {
        {"", ""},
        {"9", ""},
        {EncodeSQLSa(""), ""},
        {EncodeSQLSa(kEmptyPasswordSentinel), ""},
        {EncodeSQLSa(chinese), chinese},
        {EncodeSQLSa("Sa#2004") + "7", "Sa#2004"},
        {"9A2C8C19600C43", "Sa#2004"},
        {"9a2C8c19600C43", "Sa#2004"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeSQLSa(c.Stored), c.Expected) << "\"" << c.Stored << "\"";
    EXPECT_FALSE(AlertLogExists(Dir));
}

TEST_F(SQLSaTest, BadThirdPairGivesErrorTextAndOneReport) {
    // One bad pair, here "zz", replaces the whole result: the two good pairs before it are not
    // returned.
    EXPECT_EQ(DecodeSQLSa("9a2czz19600c43"), kPasswordErrorText);
    // The heading names the reporting routine in scrambled form; it is the text that
    // StoredFormIsFixed expects for "DecodeSQLSa".
    const std::vector<std::string> expected = {
        ("[T] ---------------------------------- on 22ac8db7c859352a626a85 "
         "----------------------------------"),
        "[T] " + Ansi("讯息信息:"),
        "[T] Exception is EConvertError",
        "Message 01: Pair 3 of a stored password is not a hexadecimal number",
        "[T] ErrorMessage Count: 1",
        "[T] Programer Message: " + Ansi("解析 Sa 时发生错误!"),
    };
    EXPECT_EQ(AlertLines(Dir), expected);
}

TEST_F(SQLSaTest, AnyNonHexPairIsAnError) {
    // A lenient number parser would take blanks, signs or a "0x" prefix, so these texts pin down
    // that both characters of a pair must be hexadecimal digits. The last one fails only in its
    // seventh pair.
    const char* const stored[] = {"g0", " 1", "+f", "0x41", "9a-1", "9a2c8c19600c4\xB0"};
    for (const char* text : stored)
        EXPECT_EQ(DecodeSQLSa(text), kPasswordErrorText) << "\"" << text << "\"";
}

} // namespace
