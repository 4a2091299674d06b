// The installation-configuration readers of the client and the server side.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <string_view>

// Error codes a reader leaves in ErrorCode.
inline constexpr std::string_view kErrorNoInstallKey = "E;000015";
inline constexpr std::string_view kErrorNoServerName = "E;000016";

// The work-library directory of a configured path: a drive-letter or "\\" path as it stands; a
// path that begins with "/" as it stands, and one that begins with a single "\" or with neither
// below baseDir, with every "\" of them turned into the delimiter "/".
AnsiString ResolvePath(std::string_view path, std::string_view baseDir);

// The client installation: its registry values and "VantrelC.ini", read once on construction.
class TVantrelIniC {
public:
    TVantrelIniC();

    AnsiString ClientPath;
    AnsiString ProfilePath;
    AnsiString ProfileType = "0";
    AnsiString ProfileName = "Default";
    AnsiString UICodePage = "936";
    AnsiString DBCodePage = "936";
    AnsiString SystemCodePage;
    uint8_t UIConvertMode = 0;
    uint8_t DBConvertMode = 0;
    bool SupportCallBack = false;
    AnsiString IniFileName;
    // Row 0 the application-server host names, row 1 their port; one column per host.
    Variant ServerList;
    AnsiString ErrorCode;
    AnsiString LangType;
    TStringList WorkDLLPaths;
    AnsiString ProductVersion;

private:
    // False when the reading stopped early; ErrorCode then tells why, if it is an error.
    bool ReadConfig();
    // False when computerName names no host.
    bool ReadServerList(AnsiString computerName, int serverPort);
};

// The server installation: its registry values and "VantrelS.ini", read once on construction.
class TVantrelIniS {
public:
    TVantrelIniS();

    // Replaces the contents of dest with the work-library directories.
    void AssignWorkDLLPaths(TStrings& dest) const;

    AnsiString ServerPath;
    AnsiString ProfilePath;
    AnsiString ProfileType = "0";
    AnsiString ProfileName = "Default";
    AnsiString UICodePage = "936";
    AnsiString DBCodePage = "936";
    AnsiString SystemCodePage;
    uint8_t UIConvertMode = 0;
    uint8_t DBConvertMode = 0;
    bool SupportCallBack = false;
    AnsiString IniFileName;
    // Rows 0 to 3 (main, temporary, server, data-exchange) by columns 0 to 4.
    Variant DBSettings;
    AnsiString ErrorCode;
    TStringList WorkDLLPaths;
    AnsiString ProductVersion;
    // 0 any other database type, 1 Oracle, 2 DB2.
    uint8_t MainDBKind = 0;
    // Why "VantrelS.ini" gives no database settings of its own (they then take their defaults):
    // the file is missing, unreadable, empty or no text, or it has no "DBE Setting" section;
    // "" when it has them.
    AnsiString ConfigProblem;

private:
    // False when the reading stopped early; ErrorCode then tells why, if it is an error.
    bool ReadConfig();
};
