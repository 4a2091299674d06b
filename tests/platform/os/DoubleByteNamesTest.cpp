// INI and hive names under code pages 936 and 950: names that differ only in the letter case of
// a double-byte character's trail byte are different names; ASCII letters still fold.
#include "platform/os/IniFile.h"
#include "platform/os/Registry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that names in INI files and registry hives are compared by characters and not by bytes.
// The two characters of a pair differ only in a trail byte that is an ASCII letter, so folding the
// case byte by byte would make them one name. Both tests set the code page of the pair, write a
// file that holds both names, and look each one up, often with the ASCII letters around it in the
// other case.
struct TTwin {
    int CodePage;
    const char* Upper; // UTF-8; its trail byte is an upper-case ASCII letter
    const char* Lower; // the same lead byte, the trail byte in lower case
};

// In code page 950, for example, 乙 is A4 41 and 兀 is A4 61: the trail bytes are the letters A and
// a.
const TTwin kTwins[] = {
    {950, "且", "半"}, {950, "乙", "兀"}, {950, "柿", "泉"},
    {936, "丅", "乥"}, {936, "朎", "杄"}, {936, "睟", "瞓"},
};

TEST(DoubleByteNamesTest, IniSectionsAndKeysKeepTwinsApart) {
    for (const TTwin& twin : kTwins) {
        SCOPED_TRACE(std::string(twin.Upper) + twin.Lower);
        TScopedEnv acp("VANTREL_ACP", std::to_string(twin.CodePage).c_str());
        const AnsiString upper = Utf8ToAnsi(twin.Upper, twin.CodePage);
        const AnsiString lower = Utf8ToAnsi(twin.Lower, twin.CodePage);
        TTempDir dir;
        TIniFile ini(dir.Write("twins.ini", "[s" + lower + "]\r\nk" + lower + "=lower\r\nk" +
                                                upper + "=upper\r\n[s" + upper +
                                                "]\r\nkey=second\r\n"));
        // The key of the lower twin comes first in the file, so a comparison that folded trail
        // bytes would answer "lower" here.
        EXPECT_EQ(ini.ReadString("S" + lower, "K" + upper, ""), "upper");
        EXPECT_EQ(ini.ReadString("s" + lower, "k" + lower, ""), "lower");
        EXPECT_EQ(ini.ReadString("s" + upper, "KEY", ""), "second");
        // This key stands only in the section of the other twin; finding it would mean that the
        // two sections had been taken for one.
        EXPECT_EQ(ini.ReadString("s" + upper, "k" + lower, "none"), "none");
    }
}

TEST(DoubleByteNamesTest, HiveKeysAndValuesKeepTwinsApart) {
    for (const TTwin& twin : kTwins) {
        SCOPED_TRACE(std::string(twin.Upper) + twin.Lower);
        TScopedEnv acp("VANTREL_ACP", std::to_string(twin.CodePage).c_str());
        const std::string root = "HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel\\";
        TTempDir dir;
        // Unlike the INI text above, the hive is written in UTF-8, while the lookups pass names in
        // the code page, so the names must be converted before they can match.
        const std::string hive = dir.Write(
            "system.reg", "REGEDIT4\r\n[" + root + "a" + twin.Lower + "]\r\n\"v" + twin.Lower +
                              "\"=\"lower\"\r\n\"v" + twin.Upper + "\"=\"upper\"\r\n[" + root +
                              "a" + twin.Upper + "]\r\n\"V\"=\"second\"\r\n");
        TScopedEnv hivePath("VANTREL_REGISTRY", hive.c_str());
        const AnsiString upper = Utf8ToAnsi(twin.Upper, twin.CodePage);
        const AnsiString lower = Utf8ToAnsi(twin.Lower, twin.CodePage);
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\QVM\\Vantrel\\A" + lower));
        EXPECT_EQ(registry.ReadString("V" + lower), "lower");
        EXPECT_EQ(registry.ReadString("v" + upper), "upper");
        registry.CloseKey();
        ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\QVM\\Vantrel\\a" + upper));
        EXPECT_EQ(registry.ReadString("v"), "second");
        // The value belongs to the key of the lower twin, which must not be mixed with the one now
        // open.
        EXPECT_FALSE(registry.ValueExists("v" + lower));
    }
}

} // namespace
