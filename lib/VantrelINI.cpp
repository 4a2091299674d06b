// The installation-configuration readers of the client and the server side.
#include "lib/VantrelINI.h"

#include "lib/LibSys.h"
#include "lib/SQLSa.h"
#include "lib/VantrelKey.h"
#include "platform/os/Files.h"
#include "platform/os/IniFile.h"
#include "platform/os/Registry.h"

#include <vector>

namespace {

constexpr std::string_view kClientIniName = "VantrelC.ini";
constexpr std::string_view kServerIniName = "VantrelS.ini";
constexpr std::string_view kDBESection = "DBE Setting";
constexpr std::string_view kPasswordCtrlSection = "DBPasswordCtrl";
constexpr std::string_view kServerInfoSection = "Server Information";
constexpr std::string_view kWorkDLLSection = "WorkDLLPath";
constexpr int kDefaultServerPort = 211;
constexpr int kDefaultClientSocketPort = 1024;

// Reads the install directory and the profile type; false when the key cannot be opened.
bool ReadInstallKey(std::string_view directoryValue, AnsiString& installDir,
                    AnsiString& profileType) {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(kVantrelRegistryKey))
        return false;
    installDir = registry.ReadString(directoryValue);
    profileType = registry.ReadString("ProfileType");
    registry.CloseKey();
    return true;
}

// Ends the install directory with a delimiter and finds the configuration file: the user's own
// under "Profile/<logon name>/" when profiles are per user and that file exists, else the
// installation's.
template <class TReader>
void LocateProfile(TReader& reader, AnsiString& installDir, std::string_view fileName) {
    installDir = IncludeTrailingPathDelimiter(installDir);
    reader.ProfilePath = installDir;
    if (!reader.ProfileType.empty() && reader.ProfileType != "0") {
        reader.ProfileName = GetLogonName();
        reader.ProfilePath = installDir + "Profile/" + reader.ProfileName + "/";
    }
    reader.IniFileName = reader.ProfilePath + std::string(fileName);
    if (FileExists(reader.IniFileName))
        return;
    reader.ProfilePath = installDir;
    reader.IniFileName = installDir + std::string(fileName);
}

template <class TReader>
void ReadVersionAndCodePages(TReader& reader, const TIniFile& ini) {
    reader.ProductVersion = ini.ReadString("ProductVersion", "Version", "");
    reader.UICodePage = ini.ReadString("CodePage", "UICodePage", "936");
    reader.DBCodePage = ini.ReadString("CodePage", "DBCodePage", "936");
}

// Interface conversion: 2 for a non-GB2312 interface, 4 for a GB2312 interface on a Big5
// system, 0 for none. Database conversion: 2 from Big5 to GB2312, 1 the other way, 0 for none.
template <class TReader>
void DeriveConvertModes(TReader& reader) {
    reader.UIConvertMode = reader.UICodePage != "936" ? 2 : reader.SystemCodePage == "950" ? 4 : 0;
    reader.DBConvertMode = 0;
    if (reader.UICodePage == "950" && reader.DBCodePage == "936")
        reader.DBConvertMode = 2;
    if (reader.UICodePage == "936" && reader.DBCodePage == "950")
        reader.DBConvertMode = 1;
}

bool IsFlagSet(const AnsiString& text) {
    AnsiString flag = UpperCase(text);
    return flag == "1" || flag == "Y" || flag == "YES" || flag == "TRUE";
}

uint8_t MainDBKindOf(const AnsiString& dbType) {
    if (SameText(dbType, "ORACLE"))
        return 1;
    if (SameText(dbType, "DB2"))
        return 2;
    return 0;
}

// Turns the name=directory lines into resolved directories, in order; an empty list gets the
// installation's default folder.
void ResolveWorkDLLPaths(TStrings& paths, const AnsiString& installDir,
                         std::string_view defaultFolder) {
    if (paths.Empty()) {
        paths.Add(installDir + std::string(defaultFolder));
        return;
    }
    // Values are looked up in the lines as read: a line already resolved has no name.
    TStringList entries;
    entries.Assign(paths);
    for (int i = 0; i < entries.Count(); ++i) {
        AnsiString directory = IncludeTrailingPathDelimiter(entries.Values(entries.Names(i)));
        paths.SetString(i, ResolvePath(directory, installDir));
    }
}

bool IsDriveOrSharePath(std::string_view path) {
    return (path.size() > 1 && path[1] == ':') || path.starts_with("\\\\");
}

void ReadDBSettings(const TIniFile& ini, Variant& settings, bool& supportCallBack) {
    auto set = [&settings](int row, int column, Variant value) {
        settings.At({row, column}) = std::move(value);
    };
    auto text = [&ini](std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
        return Variant(ini.ReadString(section, key, defaultValue));
    };
    auto password = [&ini](std::string_view key) {
        return Variant(DecodeSQLSa(ini.ReadString(kDBESection, key, "")));
    };
    settings = Variant::CreateArray({{0, 3}, {0, 4}});
    set(0, 1, text(kDBESection, "MainUserName", "sa"));
    set(0, 2, password("XXXXXX"));
    set(0, 0, text(kDBESection, "MainAlias", "Corvane"));
    set(0, 3, text(kDBESection, "MainDBType", "MSSQL"));
    set(0, 4, text(kDBESection, "MainDBName", ""));
    set(1, 0, text(kDBESection, "TempAlias", "CorvaneTemp"));
    set(1, 1, text(kDBESection, "TempUserName", "sa"));
    set(1, 2, password("TempPassword"));
    set(1, 3, text(kDBESection, "TempDBType", "PARADOX"));
    set(1, 4, text(kDBESection, "TempDBName", ""));
    set(2, 0, Variant(Trim(ini.ReadString(kPasswordCtrlSection, "ComputerName", ""))));
    set(2, 1, Variant(ini.ReadInteger(kPasswordCtrlSection, "ServerPort", kDefaultServerPort)));
    set(2, 2,
        Variant(
            ini.ReadInteger(kPasswordCtrlSection, "ClientSocketPort", kDefaultClientSocketPort)));
    supportCallBack = IsFlagSet(ini.ReadString(kPasswordCtrlSection, "SupportCallBack", "0"));
    set(2, 3, text(kDBESection, "DataBaseCodeOrder", "Chinese_Taiwan_Stroke_BIN"));
    set(3, 0, text(kDBESection, "EctAlias", "EDIDATA"));
    set(3, 1, text(kDBESection, "EctUserName", "sa"));
    set(3, 2, text(kDBESection, "EctPassword", ""));
}

} // namespace

AnsiString ResolvePath(std::string_view path, std::string_view baseDir) {
    if (IsDriveOrSharePath(path))
        return AnsiString(path);
    if (path.starts_with('/'))
        return ToNativePath(path);
    if (path.starts_with('\\'))
        path.remove_prefix(1);
    return std::string(baseDir) + ToNativePath(path);
}

// The constructor does not report the outcome: callers read ErrorCode and the fields.
TVantrelIniC::TVantrelIniC() : SystemCodePage(IntToStr(GetACP())) {
    ReadConfig();
}

bool TVantrelIniC::ReadConfig() {
    if (!ReadInstallKey("ClientPath", ClientPath, ProfileType)) {
        ErrorCode = kErrorNoInstallKey;
        return false;
    }
    if (ClientPath.empty())
        return false;
    LocateProfile(*this, ClientPath, kClientIniName);
    TIniFile ini(IniFileName);
    LangType = ini.ReadString("Client Components", "LangType", "ENG");
    ReadVersionAndCodePages(*this, ini);
    SupportCallBack = IsFlagSet(ini.ReadString(kServerInfoSection, "SupportCallBack", "0"));
    AnsiString computerName = Trim(ini.ReadString(kServerInfoSection, "ComputerName", "127.0.0.1"));
    int serverPort = ini.ReadInteger(kServerInfoSection, "ServerPort", kDefaultServerPort);
    ini.ReadSectionValues(kWorkDLLSection, WorkDLLPaths);
    DeriveConvertModes(*this);
    if (!ReadServerList(computerName, serverPort)) {
        ErrorCode = kErrorNoServerName;
        return false;
    }
    ResolveWorkDLLPaths(WorkDLLPaths, ClientPath, "C_PKG/");
    return true;
}

bool TVantrelIniC::ReadServerList(AnsiString computerName, int serverPort) {
    if (!computerName.empty() && computerName.back() == ';')
        computerName.pop_back();
    if (computerName.empty())
        return false;
    std::vector<AnsiString> hosts;
    while (!computerName.empty()) {
        AnsiString host;
        CutToken(computerName, ";", host);
        hosts.push_back(host);
    }
    ServerList = Variant::CreateArray({{0, 1}, {0, static_cast<int>(hosts.size()) - 1}});
    for (int column = 0; column < static_cast<int>(hosts.size()); ++column) {
        ServerList.At({0, column}) = Variant(hosts[column]);
        ServerList.At({1, column}) = Variant(serverPort);
    }
    return true;
}

// The constructor does not report the outcome: callers read ErrorCode and the fields.
TVantrelIniS::TVantrelIniS() : SystemCodePage(IntToStr(GetACP())) {
    ReadConfig();
}

void TVantrelIniS::AssignWorkDLLPaths(TStrings& dest) const {
    dest.Assign(WorkDLLPaths);
}

bool TVantrelIniS::ReadConfig() {
    if (!ReadInstallKey("ServerPath", ServerPath, ProfileType)) {
        ErrorCode = kErrorNoInstallKey;
        return false;
    }
    // Without a server directory there is no configuration file to read: the reading stops as
    // the client's does, without an error code and without database settings.
    if (ServerPath.empty())
        return false;
    LocateProfile(*this, ServerPath, kServerIniName);
    TIniFile ini(IniFileName);
    ConfigProblem = ini.Problem();
    if (ConfigProblem.empty() && !ini.SectionExists(kDBESection))
        ConfigProblem = "it has no [" + std::string(kDBESection) + "] section";
    ReadVersionAndCodePages(*this, ini);
    ReadDBSettings(ini, DBSettings, SupportCallBack);
    ini.ReadSectionValues(kWorkDLLSection, WorkDLLPaths);
    MainDBKind = MainDBKindOf(DBSettings.At({0, 3}).AsString());
    DeriveConvertModes(*this);
    ResolveWorkDLLPaths(WorkDLLPaths, ServerPath, "S_PKG/");
    return true;
}
