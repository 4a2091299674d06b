// TRegistry: reading keys and values of a regedit-format hive file.
#include "platform/os/Registry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Tests write hive text to a temporary file whose path the fixture puts in VANTREL_REGISTRY, then
// make a TRegistry, open a key and read its values. The shared text mixes good lines with
// malformed ones to show that a bad line costs only itself, not the values after it. It is a raw
// string, so the doubled backslashes and the escaped quotes reach the file as they stand and the
// reader has to undo them. Other tests build smaller hives to check quoting, the header line and
// the encodings.
const char kHive[] = R"(Windows Registry Editor Version 5.00

; a comment
# another comment
[HKEY_LOCAL_MACHINE\Software\QVM\Vantrel]
"ServerPath"="C:\\Vantrel\\Server\\"
"Quote"="say \"hi\""
@="default value"
"Port"=dword:000000d3
"WithComment"="x" ; trailing comment
"Semicolon"="a;b"
"Unterminated"="abc
"Binary"=hex:01,02,\
  03,04
garbage line
"Chinese"="中文"
"ProfileType"="1"
"ProfileType"="2"

[HKEY_LOCAL_MACHINE\Software\QVM\Vantrel\Aliases\Demo]
"Driver"="SQLITE"

[HKEY_LOCAL_MACHINE\Broken
"Lost"="value of a malformed key"

[HKEY_CLASSES_ROOT\CounterS.Class1]
"InprocServer32"="/opt/vantrel/libcounter.so"
)";

class RegistryTest : public testing::Test {
protected:
    // Writes the file that hivePath_ already names, so a test can change the hive without touching
    // the environment.
    void UseHive(std::string_view text) { hivePath_ = dir_.Write("system.reg", text); }

    // Members are initialised in the order of their declaration: dir_ has to precede hivePath_,
    // which is built from it, and hivePath_ has to precede hive_, which takes its characters.
    TTempDir dir_;
    std::string hivePath_ = dir_ / "system.reg";
    TScopedEnv hive_{"VANTREL_REGISTRY", hivePath_.c_str()};
    // ReadString gives text in the process code page, so the expected GBK bytes for the Chinese
    // value hold only while this is 936.
    TScopedEnv acp_{"VANTREL_ACP", "936"};
};

// A row with Exists false expects an empty text, because reading an absent value yields "" and
// raises nothing.
struct ValueCase {
    TRootKey Root;
    const char* Key;
    const char* Name;
    bool Exists;
    const char* Expected;
};

TEST_F(RegistryTest, ReadsValues) {
    UseHive(kHive);
    const char* vantrel = "Software\\QVM\\Vantrel";
    // Keys and names match without regard to case, and backslashes around a key are ignored. The
    // empty name reads the "@" line. A dword comes back as decimal text: 0xd3 is 13 * 16 + 3 =
    // 211. The unterminated string and the hex value count as absent, and "Lost" must not slip
    // into the Demo key, the last good one before its malformed header.
    const ValueCase cases[] = {
        {TRootKey::LocalMachine, vantrel, "ServerPath", true, "C:\\Vantrel\\Server\\"},
        {TRootKey::LocalMachine, "SOFTWARE\\qvm\\VANTREL", "serverpath", true,
         "C:\\Vantrel\\Server\\"},
        {TRootKey::LocalMachine, "\\Software\\QVM\\Vantrel\\", "ServerPath", true,
         "C:\\Vantrel\\Server\\"},
        {TRootKey::LocalMachine, vantrel, "Quote", true, "say \"hi\""},
        {TRootKey::LocalMachine, vantrel, "", true, "default value"},
        {TRootKey::LocalMachine, vantrel, "Port", true, "211"},
        {TRootKey::LocalMachine, vantrel, "WithComment", true, "x"},
        {TRootKey::LocalMachine, vantrel, "Semicolon", true, "a;b"},
        {TRootKey::LocalMachine, vantrel, "Unterminated", false, ""},
        {TRootKey::LocalMachine, vantrel, "Binary", false, ""},
        {TRootKey::LocalMachine, vantrel, "Chinese", true, "\xD6\xD0\xCE\xC4"},
        {TRootKey::LocalMachine, vantrel, "ProfileType", true, "2"}, // the later line wins
        {TRootKey::LocalMachine, vantrel, "Missing", false, ""},
        {TRootKey::LocalMachine, "Software\\QVM\\Vantrel\\Aliases\\DEMO", "driver", true, "SQLITE"},
        {TRootKey::LocalMachine, "Software\\QVM\\Vantrel\\Aliases\\Demo", "Lost", false, ""},
        {TRootKey::ClassesRoot, "CounterS.Class1", "InprocServer32", true,
         "/opt/vantrel/libcounter.so"},
        {TRootKey::ClassesRoot, "counters.class1", "INPROCSERVER32", true,
         "/opt/vantrel/libcounter.so"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " / " + c.Name);
        TRegistry registry(c.Root);
        // Every key in the table exists, so a row with Exists false is about the value alone.
        ASSERT_TRUE(registry.OpenKeyReadOnly(c.Key));
        EXPECT_EQ(registry.ValueExists(c.Name), c.Exists);
        EXPECT_EQ(registry.ReadString(c.Name), c.Expected);
    }
}

// A text written with HiveQuoted reads back as that text, whatever its backslashes and quotes.
TEST_F(RegistryTest, QuotedTextsReadBack) {
    // The fifth text is a backslash followed by a quote, where each needs its own escape; the
    // semicolon must not start a comment inside quotes.
    const char* texts[] = {"", "plain", "C:\\Vantrel\\", "say \"hi\"", "\\\"", "a;b", "/tmp/x y"};
    std::string hive = "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel]\r\n";
    for (size_t i = 0; i < std::size(texts); ++i)
        hive += HiveQuoted("Text" + std::to_string(i)) + "=" + HiveQuoted(texts[i]) + "\r\n";
    UseHive(hive);
    // Without an argument the root is HKEY_LOCAL_MACHINE, the only root this hive lists.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\QVM\\Vantrel"));
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(registry.ReadString("Text" + std::to_string(i)), texts[i]) << texts[i];
}

TEST_F(RegistryTest, KeysAndIntegers) {
    UseHive(kHive);
    TRegistry registry;
    EXPECT_TRUE(registry.KeyExists("Software\\QVM")); // a parent of a listed key
    EXPECT_TRUE(registry.OpenKeyReadOnly("Software\\QVM\\Vantrel\\Aliases"));
    // Aliases has no header line of its own and exists only as the parent of Demo, so it opens but
    // holds no values.
    EXPECT_TRUE(registry.GetValueNames().empty());
    // "Alias" is only the beginning of the name Aliases; a key matches by whole path parts. The
    // failed call also closes the key opened before it, as the next check shows.
    EXPECT_FALSE(registry.OpenKeyReadOnly("Software\\QVM\\Vantrel\\Alias"));
    EXPECT_FALSE(registry.IsOpen());
    EXPECT_FALSE(registry.KeyExists("Broken"));
    EXPECT_FALSE(TRegistry(TRootKey::ClassesRoot).KeyExists("Software\\QVM\\Vantrel"));

    ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\QVM\\Vantrel"));
    EXPECT_EQ(registry.ReadInteger("Port"), 211);
    EXPECT_EQ(registry.ReadInteger("ProfileType"), 2);
    // The default is returned for text that is not a number as well as for a missing value.
    EXPECT_EQ(registry.ReadInteger("Quote", -1), -1);
    EXPECT_EQ(registry.ReadInteger("Missing", 7), 7);
    // Names come in file order, with "" for the default value. ProfileType is listed once despite
    // its two lines, and the values that could not be read are left out.
    EXPECT_EQ(registry.GetValueNames(),
              (std::vector<AnsiString>{"ServerPath", "Quote", "", "Port", "WithComment",
                                       "Semicolon", "Chinese", "ProfileType"}));
    registry.CloseKey();
    EXPECT_EQ(registry.ReadString("ServerPath"), "");
}

TEST_F(RegistryTest, EveryKeyIsMissingWithoutAUsableHive) {
    struct HiveCase {
        const char* Name;
        std::string Text; // empty: no file at all
    };
    const std::string key =
        "[HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel]\n\"ServerPath\"=\"/srv\"\n";
    // The header has to be the very first line: even a blank line or a comment before it makes the
    // whole hive unusable. The garbage text is given with its length of 5 because it begins with a
    // zero byte, at which a plain C string would end.
    const HiveCase cases[] = {
        {"missing file", ""},
        {"header not first", "\n"
                             "REGEDIT4\n" +
                                 key},
        {"comment before the header", "; hive\nREGEDIT4\n" + key},
        {"no header", key},
        {"binary garbage", std::string("\0\xFF\xFE\x01[", 5)},
    };
    for (const HiveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The path is the same for each case, so a file left by the case before would otherwise be
        // read again. Removing a file that does not exist is no error.
        std::filesystem::remove(hivePath_);
        if (!c.Text.empty())
            UseHive(c.Text);
        TRegistry registry;
        EXPECT_FALSE(registry.OpenKeyReadOnly("Software\\QVM\\Vantrel"));
        EXPECT_FALSE(registry.KeyExists("Software"));
        EXPECT_EQ(registry.ReadString("ServerPath"), "");
    }
}

TEST_F(RegistryTest, HeaderForms) {
    const std::string key =
        "[HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel]\r\n\"ServerPath\"=\"/srv\"\r\n";
    // FF FE is the byte order mark of little-endian UTF-16. The text is plain ASCII, so each unit
    // is the character followed by a zero byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : "Windows Registry Editor Version 5.00\r\n" + key) {
        utf16 += c;
        utf16 += '\0';
    }
    for (const std::string& text :
         {"REGEDIT4\r\n" + key, "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n" + key,
          utf16}) {
        SCOPED_TRACE(text.substr(0, 8));
        UseHive(text);
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKeyReadOnly("Software\\QVM\\Vantrel"));
        EXPECT_EQ(registry.ReadString("ServerPath"), "/srv");
    }
}

TEST_F(RegistryTest, HivePathFromTheEnvironment) {
    EXPECT_EQ(RegistryHivePath(), hivePath_);
    // The fixture has set the variable, so the built-in path shows only once it is unset.
    TScopedEnv unset("VANTREL_REGISTRY", std::nullopt);
    EXPECT_EQ(RegistryHivePath(), "/etc/vantrel/system.reg");
}

} // namespace
