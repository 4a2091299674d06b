// Tests of the client and server installation-configuration readers.
#include "lib/VantrelINI.h"

#include "lib/SQLSa.h"
#include "platform/os/Files.h"
#include "tests/lib/LibTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace {

// The readers do their work in their constructors, so a test writes the hive and the file first
// and then creates the object. WriteServer and WriteClient share one hive and one folder, and the
// later call replaces the key written by the earlier one.
class VantrelIniTest : public LibTest {
protected:
    // The installation directory, as the registry records it (without a final delimiter).
    std::string Install() const { return Dir + "/srv"; }
    // The readers report directories with a final "/", so expected paths are built from this form
    // and not from Install().
    std::string InstallDir() const { return Install() + "/"; }

    // Extra values are added after ServerPath under the same key. A ClientPath from an earlier
    // WriteClient is gone afterwards.
    void WriteServer(const std::string& ini, const TRegistryValues& extra = {}) {
        TRegistryValues values = {{"ServerPath", Install()}};
        values.insert(values.end(), extra.begin(), extra.end());
        WriteInstallKey(values);
        WriteFile("srv/VantrelS.ini", ini);
    }
    // The client counterpart records only ClientPath, so a server reader created after it finds no
    // installation path.
    void WriteClient(const std::string& ini, const TRegistryValues& extra = {}) {
        TRegistryValues values = {{"ClientPath", Install()}};
        values.insert(values.end(), extra.begin(), extra.end());
        WriteInstallKey(values);
        WriteFile("srv/VantrelC.ini", ini);
    }
};

std::vector<AnsiString> Lines(const TStrings& list) {
    return list.Lines();
}

// No hive is written here, so both readers stop at the missing key. The fields keep their initial
// values, and even the default package directory is not added.
TEST_F(VantrelIniTest, MissingKeyGivesErrorAndInitialFields) {
    TVantrelIniS server;
    EXPECT_EQ(server.ErrorCode, kErrorNoInstallKey);
    EXPECT_EQ(server.ServerPath, "");
    EXPECT_EQ(server.ProfileType, "0");
    EXPECT_EQ(server.ProfileName, "Default");
    EXPECT_EQ(server.UICodePage, "936");
    EXPECT_EQ(server.SystemCodePage, "936");
    EXPECT_EQ(server.IniFileName, "");
    EXPECT_TRUE(server.DBSettings.IsEmpty());
    EXPECT_TRUE(server.WorkDLLPaths.Empty());

    TVantrelIniC client;
    EXPECT_EQ(client.ErrorCode, kErrorNoInstallKey);
    EXPECT_TRUE(client.ServerList.IsEmpty());
    EXPECT_TRUE(client.WorkDLLPaths.Empty());
}

// The key exists but holds neither ServerPath nor ClientPath. This is not an error: ErrorCode
// stays empty. ProfileType still arrives as "1", so it is read before the reader gives up on the
// path.
TEST_F(VantrelIniTest, EmptyInstallPathStopsWithoutError) {
    WriteInstallKey({{"ProfileType", "1"}});
    TVantrelIniS server;
    EXPECT_EQ(server.ErrorCode, "");
    EXPECT_EQ(server.ProfileType, "1");
    EXPECT_EQ(server.IniFileName, "");
    EXPECT_TRUE(server.DBSettings.IsEmpty());
    EXPECT_TRUE(server.WorkDLLPaths.Empty());

    TVantrelIniC client;
    EXPECT_EQ(client.ErrorCode, "");
    EXPECT_EQ(client.IniFileName, "");
    EXPECT_TRUE(client.ServerList.IsEmpty());
}

TEST_F(VantrelIniTest, ServerDefaultsWithoutFile) {
    // Only the registry is written. The srv folder does not exist, so the values below come from
    // the reader's own defaults.
    WriteInstallKey({{"ServerPath", Install()}});
    TVantrelIniS server;
    EXPECT_EQ(server.ErrorCode, "");
    EXPECT_EQ(server.ServerPath, InstallDir());
    EXPECT_EQ(server.ProfilePath, InstallDir());
    EXPECT_EQ(server.IniFileName, InstallDir() + "VantrelS.ini");
    EXPECT_EQ(server.ProductVersion, "");
    EXPECT_FALSE(server.SupportCallBack);
    EXPECT_EQ(server.MainDBKind, 0);
    struct Cell {
        int Row;
        int Column;
        Variant Expected;
    };
    // Row 0 describes the main database and row 1 the temporary one, as alias, user, password,
    // type and database name. Row 2 holds computer name, two ports and the code order; row 3 holds
    // the Ect alias, user and password. Variant() marks a cell that is never filled, which differs
    // from a cell holding an empty string.
    const Cell cells[] = {
        {0, 0, Variant("Corvane")},
        {0, 1, Variant("sa")},
        {0, 2, Variant("")},
        {0, 3, Variant("MSSQL")},
        {0, 4, Variant("")},
        {1, 0, Variant("CorvaneTemp")},
        {1, 1, Variant("sa")},
        {1, 2, Variant("")},
        {1, 3, Variant("PARADOX")},
        {1, 4, Variant("")},
        {2, 0, Variant("")},
        {2, 1, Variant(int32_t{211})},
        {2, 2, Variant(int32_t{1024})},
        {2, 3, Variant("Chinese_Taiwan_Stroke_BIN")},
        {2, 4, Variant()},
        {3, 0, Variant("EDIDATA")},
        {3, 1, Variant("sa")},
        {3, 2, Variant("")},
        {3, 3, Variant()},
        {3, 4, Variant()},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(server.DBSettings.At({c.Row, c.Column}), c.Expected)
            << "cell " << c.Row << "," << c.Column;
    EXPECT_EQ(Lines(server.WorkDLLPaths), std::vector<AnsiString>{InstallDir() + "S_PKG/"});
    // Missing passwords count as empty ones and must not produce an error report.
    EXPECT_FALSE(AlertLogExists(Install()));
}

TEST_F(VantrelIniTest, ServerReadsItsFile) {
    // The main password is stored under the entry XXXXXX in scrambled form, as is TempPassword.
    // EctPassword is written unscrambled because the reader takes it as it stands.
    WriteServer("[ProductVersion]\r\nVersion=7.1\r\n"
                "[DBE Setting]\r\nMainUserName=batch\r\nXXXXXX=" +
                EncodeSQLSa("Pa'ss") +
                "\r\nMainAlias=COMP\r\nMainDBType=oracle\r\nMainDBName=SYSDB\r\n"
                "TempAlias=TMP\r\nTempUserName=tu\r\nTempPassword=" +
                EncodeSQLSa("tp") +
                "\r\nTempDBType=MSSQL\r\nTempDBName=TEMPDB\r\nDataBaseCodeOrder=Chinese_PRC_BIN\r\n"
                "EctAlias=EDI\r\nEctUserName=eu\r\nEctPassword=plain\r\n"
                "[DBPasswordCtrl]\r\nComputerName=  app01  \r\nServerPort=3000\r\n"
                "ClientSocketPort=x12\r\nSupportCallBack=yes\r\n");
    TVantrelIniS server;
    EXPECT_EQ(server.ErrorCode, "");
    EXPECT_EQ(server.ProductVersion, "7.1");
    EXPECT_TRUE(server.SupportCallBack);
    // The lower-case type "oracle" selects kind 1, while the cell below keeps the spelling of the
    // file.
    EXPECT_EQ(server.MainDBKind, 1);
    const Variant& s = server.DBSettings;
    EXPECT_EQ(s.At({0, 0}), Variant("COMP"));
    EXPECT_EQ(s.At({0, 1}), Variant("batch"));
    EXPECT_EQ(s.At({0, 2}), Variant("Pa'ss"));
    EXPECT_EQ(s.At({0, 3}), Variant("oracle"));
    EXPECT_EQ(s.At({0, 4}), Variant("SYSDB"));
    EXPECT_EQ(s.At({1, 2}), Variant("tp"));
    EXPECT_EQ(s.At({1, 4}), Variant("TEMPDB"));
    // The blanks around the name in the file are removed.
    EXPECT_EQ(s.At({2, 0}), Variant("app01"));
    EXPECT_EQ(s.At({2, 1}), Variant(int32_t{3000}));
    // "x12" is not a number, so the port falls back to 1024, the same value as without a file.
    EXPECT_EQ(s.At({2, 2}), Variant(int32_t{1024}));
    EXPECT_EQ(s.At({2, 3}), Variant("Chinese_PRC_BIN"));
    // A decoded value would be the error text here, since "plain" is not hexadecimal.
    EXPECT_EQ(s.At({3, 2}), Variant("plain"));
}

// A password that cannot be decoded does not stop the reader: the cell receives the error text and
// loading goes on. The empty TempPassword decodes to an empty string without a report, so the log
// holds exactly one.
TEST_F(VantrelIniTest, UnreadablePasswordIsReplacedAndReported) {
    WriteServer("[DBE Setting]\r\nXXXXXX=not-hex\r\nTempPassword=\r\n");
    TVantrelIniS server;
    EXPECT_EQ(server.DBSettings.At({0, 2}), Variant(kPasswordErrorText));
    EXPECT_EQ(server.DBSettings.At({1, 2}), Variant(""));
    std::vector<std::string> lines = AlertLines(Install());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[T] ErrorMessage Count: 1"), 1);
}

TEST_F(VantrelIniTest, MainDBKindByType) {
    // The comparison ignores case and a trailing blank but needs the whole word: "DB2 " gives 2,
    // while "Oracle8" gives 0 like an unknown type.
    const std::pair<const char*, int> cases[] = {{"oracle", 1}, {"ORACLE", 1}, {"Db2", 2},
                                                 {"MSSQL", 0},  {"DB2 ", 2},   {"Oracle8", 0}};
    for (auto [type, kind] : cases) {
        WriteServer(std::string("[DBE Setting]\r\nMainDBType=") + type + "\r\n");
        EXPECT_EQ(TVantrelIniS().MainDBKind, kind) << type;
    }
}

// The user's own file is used only when ProfileType is "1" and that file exists. Otherwise the
// file in the installation directory is read.
TEST_F(VantrelIniTest, PerUserProfile) {
    const AnsiString user = GetLogonName();
    const std::string userDir = InstallDir() + "Profile/" + user + "/";
    struct Case {
        TRegistryValues Registry;
        bool UserFilePresent;
        std::string ProfilePath;
        std::string ProfileName;
        std::string Version;
    };
    // In the second case the path falls back to the installation, yet ProfileName stays the user's
    // name. The last case has no ProfileType and behaves like "0".
    const Case cases[] = {
        {{{"ProfileType", "1"}}, true, userDir, user, "user"},
        {{{"ProfileType", "1"}}, false, InstallDir(), user, "shared"},
        {{{"ProfileType", "0"}}, true, InstallDir(), "Default", "shared"},
        {{}, true, InstallDir(), "Default", "shared"},
    };
    for (const Case& c : cases) {
        // Without this, the user file written by the first case would still exist in the second
        // and hide the fallback.
        std::filesystem::remove_all(Dir + "/srv");
        WriteServer("[ProductVersion]\r\nVersion=shared\r\n", c.Registry);
        if (c.UserFilePresent)
            WriteFile("srv/Profile/" + user + "/VantrelS.ini",
                      "[ProductVersion]\r\nVersion=user\r\n");
        TVantrelIniS server;
        SCOPED_TRACE(c.Version + (c.UserFilePresent ? " with user file" : " without user file"));
        EXPECT_EQ(server.ProfilePath, c.ProfilePath);
        EXPECT_EQ(server.IniFileName, c.ProfilePath + "VantrelS.ini");
        EXPECT_EQ(server.ProfileName, c.ProfileName);
        EXPECT_EQ(server.ProductVersion, c.Version);
    }
}

TEST_F(VantrelIniTest, SupportCallBackSpellings) {
    // Upper and lower case are alike. A number other than 1 does not count as true, and neither do
    // "on" or an empty value.
    const std::pair<const char*, bool> cases[] = {{"yes", true}, {"True", true}, {"1", true},
                                                  {"Y", true},   {"2", false},   {"N", false},
                                                  {"", false},   {"on", false}};
    // The client reads the flag from another section than the server. Its reader must be created
    // before WriteServer replaces the hive.
    for (auto [flag, expected] : cases) {
        WriteClient(std::string("[Server Information]\r\nSupportCallBack=") + flag + "\r\n");
        EXPECT_EQ(TVantrelIniC().SupportCallBack, expected) << flag;
        WriteServer(std::string("[DBPasswordCtrl]\r\nSupportCallBack=") + flag + "\r\n");
        EXPECT_EQ(TVantrelIniS().SupportCallBack, expected) << flag;
    }
}

TEST_F(VantrelIniTest, ClientReadsItsFile) {
    WriteClient("[Client Components]\r\nLangType=CHT\r\n[ProductVersion]\r\nVersion=7.1\r\n"
                "[CodePage]\r\nUICodePage=950\r\n");
    TVantrelIniC client;
    EXPECT_EQ(client.ErrorCode, "");
    EXPECT_EQ(client.ClientPath, InstallDir());
    EXPECT_EQ(client.IniFileName, InstallDir() + "VantrelC.ini");
    EXPECT_EQ(client.LangType, "CHT");
    EXPECT_EQ(client.ProductVersion, "7.1");
    EXPECT_EQ(client.UICodePage, "950");
    // The file gives no DBCodePage, so the default remains although UICodePage was changed.
    EXPECT_EQ(client.DBCodePage, "936");
}

// Builds the two-row array that the client reader produces: names in row 0 and the shared port in
// row 1, with one column per host. For hostA and hostB the column bounds are 0 to 1. The hosts
// must not be empty, because the upper bound would then be -1.
Variant ServerListOf(const std::vector<std::string>& hosts, int port) {
    Variant list = Variant::CreateArray({{0, 1}, {0, static_cast<int>(hosts.size()) - 1}});
    for (int i = 0; i < static_cast<int>(hosts.size()); ++i) {
        list.At({0, i}) = Variant(hosts[i]);
        list.At({1, i}) = Variant(int32_t{port});
    }
    return list;
}

TEST_F(VantrelIniTest, ClientServerList) {
    struct Case {
        std::string Section;
        Variant Expected;
    };
    const Case cases[] = {
        {"", ServerListOf({"127.0.0.1"}, 211)},
        {"ComputerName=  hostA;hostB;  \r\nServerPort=3001\r\n",
         ServerListOf({"hostA", "hostB"}, 3001)},
        {"ComputerName=hostA;;hostB\r\n", ServerListOf({"hostA", "", "hostB"}, 211)},
        {"ComputerName=hostA; hostB;;\r\n", ServerListOf({"hostA", " hostB"}, 211)},
    };
    for (const Case& c : cases) {
        WriteClient("[Server Information]\r\n" + c.Section);
        TVantrelIniC client;
        EXPECT_EQ(client.ErrorCode, "") << c.Section;
        EXPECT_EQ(client.ServerList, c.Expected) << c.Section;
    }
}

TEST_F(VantrelIniTest, ClientWithoutServerNameStops) {
    // These values name no host once blanks, semicolons and quotes are removed. They differ from a
    // missing entry, which falls back to 127.0.0.1.
    for (const char* name : {";", "  ;  ", "\"\""}) {
        WriteClient(std::string("[Server Information]\r\nComputerName=") + name +
                    "\r\n[CodePage]\r\nUICodePage=950\r\n[WorkDLLPath]\r\nA=lib\r\n");
        TVantrelIniC client;
        EXPECT_EQ(client.ErrorCode, kErrorNoServerName) << name;
        EXPECT_TRUE(client.ServerList.IsEmpty()) << name;
        // Mode 2 follows from UICodePage=950, so the code pages are evaluated even though the
        // server list failed.
        EXPECT_EQ(client.UIConvertMode, 2) << name;
        // The list still holds the raw "A=lib" line. The reader stops before the step that turns
        // entries into directories.
        EXPECT_EQ(Lines(client.WorkDLLPaths), std::vector<AnsiString>{"A=lib"}) << name;
    }
}

// Drive, share and "/" paths stay where they are and gain a final "/" if they lack a delimiter.
// Other entries are placed below the installation with their backslashes turned into "/", even
// when they start with one backslash, as "\sub" does. The empty entry G gives the installation
// directory itself. The order is that of the file.
TEST_F(VantrelIniTest, WorkDLLPathsResolveAgainstTheInstallation) {
    WriteServer("[WorkDLLPath]\r\nA=D:\\pkg\r\nB=\\sub\r\nC=lib\r\nD=/opt/pkgs/\r\n"
                "E=\\\\share\\pkg\r\nF=sub\\deeper\\\r\nG=\r\n");
    const std::vector<AnsiString> expected = {
        "D:\\pkg/",        InstallDir() + "sub/",        InstallDir() + "lib/", "/opt/pkgs/",
        "\\\\share\\pkg/", InstallDir() + "sub/deeper/", InstallDir(),
    };
    TVantrelIniS server;
    EXPECT_EQ(Lines(server.WorkDLLPaths), expected);
    // The old entry shows that AssignWorkDLLPaths replaces the target's content and does not
    // append to it.
    TStringList copy{"stale"};
    server.AssignWorkDLLPaths(copy);
    EXPECT_EQ(Lines(copy), expected);
}

TEST_F(VantrelIniTest, ClientWorkDLLDefault) {
    // The file exists but has no sections, which must give the same default as a missing list of
    // paths.
    WriteClient("");
    EXPECT_EQ(Lines(TVantrelIniC().WorkDLLPaths), std::vector<AnsiString>{InstallDir() + "C_PKG/"});
}

TEST_F(VantrelIniTest, ConversionModesFromCodePages) {
    struct Case {
        const char* SystemCodePage;
        const char* UICodePage;
        const char* DBCodePage;
        int UIMode;
        int DBMode;
    };
    // UI mode depends on the interface and system pages: 950 gives 2, 936 on a 950 system gives 4,
    // and 936 on 936 gives 0. DB mode depends on the interface and database pages: equal pages
    // give 0, 950 over a 936 database gives 2, and 936 over 950 gives 1. The first case is thus 2
    // and 2, the second 4 and 1.
    const Case cases[] = {
        {"936", "950", "936", 2, 2}, {"950", "936", "950", 4, 1}, {"936", "936", "936", 0, 0},
        {"950", "936", "936", 4, 0}, {"950", "950", "950", 2, 0}, {"936", "936", "950", 0, 1},
    };
    for (const Case& c : cases) {
        // The system code page must be set before the readers are created. The setting ends with
        // the loop pass, so it does not reach the next case.
        TScopedEnv codePage("VANTREL_ACP", c.SystemCodePage);
        std::string codePages = std::string("[CodePage]\r\nUICodePage=") + c.UICodePage +
                                "\r\nDBCodePage=" + c.DBCodePage + "\r\n";
        WriteServer(codePages);
        TVantrelIniS server;
        // The server object has already been filled, so replacing the hive here no longer affects
        // it.
        WriteClient(codePages);
        TVantrelIniC client;
        SCOPED_TRACE(std::string(c.SystemCodePage) + " " + c.UICodePage + " " + c.DBCodePage);
        EXPECT_EQ(server.SystemCodePage, c.SystemCodePage);
        EXPECT_EQ(server.UIConvertMode, c.UIMode);
        EXPECT_EQ(server.DBConvertMode, c.DBMode);
        EXPECT_EQ(client.SystemCodePage, c.SystemCodePage);
        EXPECT_EQ(client.UIConvertMode, c.UIMode);
        EXPECT_EQ(client.DBConvertMode, c.DBMode);
    }
}

TEST(ResolvePathTest, KeepsOrPlacesBelowBase) {
    // One leading backslash is dropped, so "\a\b/" becomes "/srv/a/b/". Two of them mark a share,
    // which is kept unchanged like a drive path, including its backslashes. An empty path and a
    // lone backslash both give the base.
    const std::pair<const char*, const char*> cases[] = {
        {"", "/srv/"},          {"\\", "/srv/"},
        {"lib/", "/srv/lib/"},  {"\\a\\b/", "/srv/a/b/"},
        {"C:\\x\\", "C:\\x\\"}, {"\\\\host\\s\\", "\\\\host\\s\\"},
        {"/abs/", "/abs/"},
    };
    for (auto [path, expected] : cases)
        EXPECT_EQ(ResolvePath(path, "/srv/"), expected) << path;
}

} // namespace
