// MakeInstallation: a complete server installation in a directory (hive, VantrelS.ini, databases).
#include "examples/Installation.h"

#include "examples/EmbeddedSchema.h"
#include "lib/SQLSa.h"
#include "platform/db/Connect.h"
#include "platform/db/Param.h"
#include "platform/os/Files.h"
#include "platform/os/Registry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysErrorMessage.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

std::string DataDirectory(const TInstallationSettings& settings) {
    if (!settings.DataDirectory.empty())
        return settings.DataDirectory;
    return IncludeTrailingPathDelimiter(settings.Directory) + "data";
}

std::string ServerPath(const TInstallationSettings& settings) {
    return IncludeTrailingPathDelimiter(settings.Directory) + "server";
}

// A directory given in the settings wins over the default "log" below the installation.
// MakeInstallation reports this path but does not create the directory.
std::string LogDirectory(const TInstallationSettings& settings) {
    if (!settings.LogDirectory.empty())
        return settings.LogDirectory;
    return IncludeTrailingPathDelimiter(settings.Directory) + "log";
}

std::string PostgresConnInfo(const TInstallationSettings& settings) {
    std::string connInfo = "host=" + settings.Postgres.Host + " port=" + settings.Postgres.Port;
    return settings.PostgresOptions.empty() ? connInfo : connInfo + " " + settings.PostgresOptions;
}

std::string HiveText(const TInstallationSettings& settings) {
    const std::string root = "HKEY_LOCAL_MACHINE\\Software\\QVM\\Vantrel";
    std::string hive = "Windows Registry Editor Version 5.00\r\n\r\n";
    hive += "[" + root + "]\r\n";
    hive += "\"ServerPath\"=" + HiveQuoted(ServerPath(settings)) + "\r\n";
    hive += "\"ProfileType\"=\"0\"\r\n\r\n";
    hive += "[" + root + "\\Aliases\\" + settings.AliasName + "]\r\n";
    if (settings.Engine == TInstallEngine::Sqlite) {
        hive += "\"Driver\"=\"SQLITE\"\r\n";
        hive += "\"Path\"=" + HiveQuoted(DataDirectory(settings)) + "\r\n";
    } else {
        hive += "\"Driver\"=\"POSTGRESQL\"\r\n";
        hive += "\"ConnInfo\"=" + HiveQuoted(PostgresConnInfo(settings)) + "\r\n";
    }
    std::vector<std::pair<std::string, std::string>> progIds = settings.ProgIds;
    if (!settings.LanguageLibrary.empty())
        for (const char* progId : {"LanguageS.Class1", "LanguageC.Class1"})
            progIds.emplace_back(progId, settings.LanguageLibrary);
    for (const auto& [progId, library] : progIds) {
        hive += "\r\n[HKEY_CLASSES_ROOT\\" + progId + "]\r\n";
        hive += "\"InprocServer32\"=" + HiveQuoted(library) + "\r\n";
    }
    return hive;
}

// PostgreSQL logs in with the server's own account, SQLite with DbUser. IniText and Connect both
// ask here, so the ini file names the login that made the databases.
std::string LoginUser(const TInstallationSettings& settings) {
    return settings.Engine == TInstallEngine::Postgres ? settings.Postgres.User : settings.DbUser;
}

std::string LoginPassword(const TInstallationSettings& settings) {
    return settings.Engine == TInstallEngine::Postgres ? settings.Postgres.Password
                                                       : settings.DbPassword;
}

std::string IniText(const TInstallationSettings& settings) {
    std::string ini = "[ProductVersion]\r\nVersion=5.0\r\n\r\n";
    ini += "[CodePage]\r\nUICodePage=936\r\nDBCodePage=936\r\n\r\n";
    ini += "[DBE Setting]\r\n";
    ini += "MainAlias=" + settings.AliasName + "\r\n";
    ini += "MainUserName=" + LoginUser(settings) + "\r\n";
    // The password is written as EncodeSQLSa returns it, not as plain text.
    ini += "XXXXXX=" + EncodeSQLSa(LoginPassword(settings)) + "\r\n";
    // The same for both engines; the alias's Driver in the hive tells SQLite from PostgreSQL.
    ini += "MainDBType=MSSQL\r\n";
    ini += "MainDBName=" + settings.SystemDatabase + "\r\n\r\n";
    ini += "[DBPasswordCtrl]\r\nComputerName=127.0.0.1\r\nServerPort=211\r\n\r\n";
    // Without WriteLogPath the whole section is left out, not written with an empty path.
    if (settings.WriteLogPath)
        ini += "[BATCH Setting]\r\nBATCHPath=" + LogDirectory(settings) + "\r\n\r\n";
    if (!settings.WorkDllPaths.empty()) {
        ini += "[WorkDLLPath]\r\n";
        for (const auto& [name, dir] : settings.WorkDllPaths)
            ini += name + "=" + dir + "\r\n";
    }
    return ini;
}

// Calls sink with each statement of a script: statements end with ";" at the end of a line.
void ForEachStatement(const std::string& script,
                      const std::function<void(const std::string&)>& sink) {
    std::string statement;
    size_t pos = 0;
    while (pos < script.size()) {
        // The last line may lack its newline; it then runs to the end of the script, and pos moves
        // past the end and stops the loop.
        size_t end = script.find('\n', pos);
        if (end == std::string::npos)
            end = script.size();
        std::string line = script.substr(pos, end - pos);
        pos = end + 1;
        // The carriage return of a CRLF script must go first, or the test for a closing ";" would
        // see it as the last character.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank and "--" lines are skipped only between statements. Inside one they are kept, as
        // they may belong to a text literal that spans lines.
        if (statement.empty() && (line.empty() || line.rfind("--", 0) == 0))
            continue;
        statement += line + "\n";
        // Only the last character of the line counts: "SELECT 1; -- x" does not end a statement,
        // while a literal with a line ending in ";" would be split there.
        if (!line.empty() && line.back() == ';') {
            sink(statement);
            statement.clear();
        }
    }
    // A final statement without ";" is still passed on; leftover white space is not.
    if (!Trim(statement).empty())
        sink(statement);
}

// Statements of a script are UTF-8 source text; the database layer takes ANSI texts.
void Execute(TDbConnection& connection, const std::string& utf8Statement) {
    std::unique_ptr<TDbStatement> statement = connection.Prepare(Utf8ToAnsi(utf8Statement));
    statement->Execute(TParams());
    statement->CloseCursor();
}

// An exception from one statement ends the script there, and the statements after it do not run.
void RunStatements(TDbConnection& connection, const std::string& script) {
    ForEachStatement(script, [&](const std::string& sql) { Execute(connection, sql); });
}

// A connection to one database of the installation; on PostgreSQL the company database is the
// installation's database with search_path set to the company's schema.
std::unique_ptr<TDbConnection> Connect(const TInstallationSettings& settings,
                                       const std::string& databaseName,
                                       const std::string& schema = {}) {
    TAlias alias;
    alias.Name = settings.AliasName;
    TLogin login{LoginUser(settings), LoginPassword(settings), databaseName, true};
    if (settings.Engine == TInstallEngine::Sqlite) {
        alias.Driver = TDriverKind::Sqlite;
        alias.Path = DataDirectory(settings);
    } else {
        alias.Driver = TDriverKind::Postgres;
        alias.ConnInfo = PostgresConnInfo(settings);
    }
    std::unique_ptr<TDbConnection> connection = ConnectDatabase(alias, login);
    if (!schema.empty())
        connection->ExecuteDirect("SET search_path TO " + schema);
    return connection;
}

void RemoveSqliteDatabase(const TInstallationSettings& settings, const std::string& name) {
    std::string file = IncludeTrailingPathDelimiter(DataDirectory(settings)) + name + ".db";
    // Files that are not there are the usual case; one that stays would be the old database.
    for (const char* suffix : {"", "-wal", "-shm"})
        if (std::remove((file + suffix).c_str()) != 0 && errno != ENOENT)
            throw EInOutError("Cannot remove \"" + file + suffix + "\": " + SysErrorMessage(errno),
                              errno);
}

void RecreatePostgresDatabase(const TInstallationSettings& settings) {
    // PostgreSQL cannot drop the database a session is connected to, so this session uses the
    // server's "postgres" database. The drop fails while other sessions are still connected to the
    // old one.
    std::unique_ptr<TDbConnection> server = Connect(settings, "postgres");
    server->ExecuteDirect("DROP DATABASE IF EXISTS \"" + settings.SystemDatabase + "\"");
    server->ExecuteDirect("CREATE DATABASE \"" + settings.SystemDatabase + "\"");
}

const char* SchemaScript(const TInstallationSettings& settings, bool company) {
    if (settings.Engine == TInstallEngine::Sqlite)
        return company ? kSqliteCompanySchema : kSqliteSystemSchema;
    return company ? kPostgresCompanySchema : kPostgresSystemSchema;
}

// The suite's messages that the framework looks up.
const char kSystemMessages[] = R"SQL(
INSERT INTO MSGCHT (TYPE, ID, MSG) VALUES ('B', '100016', '未指定SQL命令');
INSERT INTO MSGCHT (TYPE, ID, MSG) VALUES ('B', '100017', '无符合的信息!!');
)SQL";

const char kDemoSystemInfo[] = R"SQL(
INSERT INTO SYSINFO (COMPANY_ID, INFO_NAME, INFO_VALUE) VALUES ('COMP01', 'CompanyName', '示范公司');
INSERT INTO SYSINFO (COMPANY_ID, INFO_NAME, INFO_VALUE) VALUES ('COMP01', 'BaseCurrency', 'CNY');
INSERT INTO SYSINFO (COMPANY_ID, INFO_NAME, INFO_VALUE) VALUES ('COMP01', 'FiscalYearStart', '01');
)SQL";

// Whether the database of the connection has the table: a query of it runs.
bool HasTable(TDbConnection& connection, const std::string& table) {
    try {
        Execute(connection, "SELECT 1 FROM " + table + " WHERE 1 = 0");
        return true;
    } catch (const EDBEngineError&) {
        // The engine's answer to a missing table is the answer sought, not a failure.
        return false;
    }
}

void MakeSystemDatabase(const TInstallationSettings& settings) {
    std::unique_ptr<TDbConnection> connection = Connect(settings, settings.SystemDatabase);
    if (!settings.ReplaceDatabases && HasTable(*connection, "MSGCHT"))
        return;
    RunStatements(*connection, SchemaScript(settings, false));
    RunStatements(*connection, kSystemMessages);
    if (settings.DemoCompanyInfo)
        RunStatements(*connection, kDemoSystemInfo);
}

void MakeCompanyDatabase(const TInstallationSettings& settings, const std::string& company) {
    std::unique_ptr<TDbConnection> connection;
    if (settings.Engine == TInstallEngine::Sqlite) {
        connection = Connect(settings, company);
    } else {
        Connect(settings, settings.SystemDatabase)
            ->ExecuteDirect("CREATE SCHEMA " +
                            std::string(settings.ReplaceDatabases ? "" : "IF NOT EXISTS ") +
                            company);
        connection = Connect(settings, settings.SystemDatabase, company);
    }
    if (!settings.ReplaceDatabases && HasTable(*connection, "MRPTA"))
        return;
    RunStatements(*connection, SchemaScript(settings, true));
    if (!settings.SamplePlan)
        return;
    connection->StartTransaction();
    GenerateCompany(settings.Shape, [&](const std::string& sql) { Execute(*connection, sql); });
    connection->Commit();
}

} // namespace

TInstallation MakeInstallation(const TInstallationSettings& settings) {
    TInstallation made;
    made.ServerPath = ServerPath(settings);
    made.DataDirectory = DataDirectory(settings);
    made.LogDirectory = LogDirectory(settings);
    made.HivePath = IncludeTrailingPathDelimiter(settings.Directory) + "system.reg";
    made.IniFileName = IncludeTrailingPathDelimiter(made.ServerPath) + "VantrelS.ini";
    for (const std::string& dir : {made.ServerPath, made.DataDirectory})
        if (!ForceDirectories(dir))
            throw EInOutError("Cannot create directory \"" + dir + "\"", 0);
    if (settings.ReplaceDatabases && settings.Engine == TInstallEngine::Sqlite) {
        RemoveSqliteDatabase(settings, settings.SystemDatabase);
        for (const std::string& company : settings.Companies)
            RemoveSqliteDatabase(settings, company);
    } else if (settings.ReplaceDatabases) {
        RecreatePostgresDatabase(settings);
    }
    MakeSystemDatabase(settings);
    for (const std::string& company : settings.Companies)
        MakeCompanyDatabase(settings, company);
    // Written last, so that an installation whose databases could not be made has no hive.
    WriteFileBytes(made.HivePath, HiveText(settings));
    WriteFileBytes(made.IniFileName, IniText(settings));
    return made;
}

void RunScript(const TInstallationSettings& settings, const std::string& companyName,
               const std::string& script) {
    std::unique_ptr<TDbConnection> connection;
    // An empty company name means the system database. The other two branches connect as
    // MakeCompanyDatabase does, but create no schema, so the company must exist.
    if (companyName.empty())
        connection = Connect(settings, settings.SystemDatabase);
    else if (settings.Engine == TInstallEngine::Sqlite)
        connection = Connect(settings, companyName);
    else
        connection = Connect(settings, settings.SystemDatabase, companyName);
    RunStatements(*connection, script);
}
