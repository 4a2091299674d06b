// TdmBatch: the run's settings, the database session, the user's group and the server version.
#include "batch/BaseBatchSD.h"

#include "batch/RunWithCleanup.h"
#include "lib/AlertLog.h"
#include "lib/VantrelINI.h"
#include "platform/os/Files.h"
#include "platform/os/IniFile.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <exception>

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The directory of the log files: "BATCHPath" of "BATCH Setting", ending in a delimiter. Its "\"
// are looked for by characters, and after that a final "\" byte can only be a trail byte.
AnsiString ReadLogPath(const AnsiString& iniFileName) {
    TIniFile ini(iniFileName);
    AnsiString path = AnsiToNativePath(Trim(ini.ReadString("BATCH Setting", "BATCHPath", "")));
    if (!path.empty() && path.back() != kPathDelim)
        path += kPathDelim;
    return path;
}

} // namespace

bool IsPlainDatabaseName(std::string_view name) {
    if (name.empty())
        return false;
    char first = name.front();
    if (!IsAsciiLetter(first) && first != '_' && first != '@' && first != '#')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return IsAsciiLetter(c) || IsDigit(c) || c == '_' || c == '@' || c == '#' || c == '$';
    });
}

AnsiString ServerVersionCode(std::string_view versionText) {
    if (versionText.find(" 6.50") != std::string_view::npos)
        return "6.5";
    if (versionText.find(" 7.00") != std::string_view::npos)
        return "7.0";
    return "8.0";
}

bool TdmBatch::HasUnsafeDataBaseName() const {
    return !DataBaseName.empty() && !IsPlainDatabaseName(DataBaseName);
}

void TdmBatch::SetCompanyID(const AnsiString& companyID) {
    CompanyID = companyID;
    WorkDLLDirs = std::make_unique<TStringList>();
    ReadSettings();
}

void TdmBatch::ReadSettings() {
    try {
        AnsiString iniFileName;
        {
            TVantrelIniS config;
            if (!config.ErrorCode.empty())
                return;
            // The error the run meets later (an alias the user never wrote) does not say this.
            if (!config.ConfigProblem.empty())
                ReportConfigurationProblem(config.IniFileName, config.ConfigProblem);
            if (!config.DBSettings.IsEmpty()) {
                iniFileName = config.IniFileName;
                AliasName = config.DBSettings.At({0, 0}).AsString();
                OpenSession(config.DBSettings);
                DBKind = config.MainDBKind;
            }
            config.AssignWorkDLLPaths(*WorkDLLDirs);
        }
        if (!iniFileName.empty())
            LogPath = ReadLogPath(iniFileName);
    } catch (const std::exception&) {
        // Settings that cannot be read, or a session that cannot connect, are not reported: the
        // run goes on with what was set up, and the first statement that needs the database
        // connects with the session's current settings or fails.
    }
}

void TdmBatch::OpenSession(const Variant& dbSettings) {
    if (dbBatch->Connected()) {
        dbBatch->CloseDataSets();
        dbBatch->Close();
    }
    dbBatch->SetAliasName(AliasName);
    TStringList& login = dbBatch->Params();
    login.BeginUpdate();
    login.Clear();
    login.Add("USER NAME=" + dbSettings.At({0, 1}).AsString());
    login.Add("PASSWORD=" + dbSettings.At({0, 2}).AsString());
    login.Add("DATABASE NAME=" + dbSettings.At({0, 4}).AsString());
    login.EndUpdate();
    dbBatch->Open();
    SetUpMessageQuery();
}

void TdmBatch::SetUpMessageQuery() {
    if (qryMsg->Prepared())
        qryMsg->UnPrepare();
    TStringList& sql = qryMsg->SQL();
    sql.BeginUpdate();
    sql.Clear();
    sql.Add(" Select TYPE as IDTYPE, ID as IDCODE, MSG as MSG from $$MSG" + MsgLanguage);
    sql.Add(" WHERE TYPE=:IDType and ID=:IDCode");
    sql.EndUpdate();
    SysDBPrefix.clear();
    ResolveQueryPrefix(*qryMsg, SysDBPrefix);
    if (!qryMsg->Prepared())
        qryMsg->Prepare();
}

void TdmBatch::RunLookup(const AnsiString& statement, const AnsiString& paramName,
                         const AnsiString& paramValue,
                         const std::function<void(TQuery&)>& readRow) {
    PrepareSQL(qryMain, statement);
    ResolveTablePrefix(qryMain->Name());
    qryMain->ParamByName(paramName)->SetAsString(paramValue);
    RunWithCleanup(
        [&] {
            qryMain->Open();
            qryMain->First();
            if (!qryMain->Eof())
                readRow(*qryMain);
        },
        [this] {
            qryMain->Close();
            qryMain->SQL().Clear();
        });
}

AnsiString TdmBatch::GetUserGroup() {
    AnsiString group;
    RunLookup(" Select MF004 from $$ADMMF where MF001=:MF001", "MF001", UserID,
              [&group](TQuery& query) { group = query.FieldByName("MF004")->AsString(); });
    return group;
}

void TdmBatch::DetectServerVersion() {
    qryMain->Close();
    qryMain->SQL().Clear();
    qryMain->SQL().Add(" select SQLVERSION=@@version ");
    try {
        qryMain->Open();
        qryMain->First();
        if (!qryMain->Eof())
            ServerVersion = ServerVersionCode(qryMain->FieldByName("SQLVERSION")->AsString());
    } catch (const std::exception&) {
        AddResult("Can not find @@version !!");
        WriteLog("Can not find @@version  !!");
    }
}
