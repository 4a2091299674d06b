// MakeInstallation: a complete server installation in a directory (hive, VantrelS.ini, databases).
#pragma once

#include "examples/PlanGenerator.h"

#include <string>
#include <utility>
#include <vector>

enum class TInstallEngine { Sqlite, Postgres };

// Where a PostgreSQL installation keeps its databases: a server reachable with a superuser.
struct TPostgresServer {
    std::string Host = "127.0.0.1";
    std::string Port = "5432";
    std::string User;
    std::string Password;
};

struct TInstallationSettings {
    std::string Directory; // everything is made below it; it is created when missing
    TInstallEngine Engine = TInstallEngine::Sqlite;
    TPostgresServer Postgres;          // the server, for TInstallEngine::Postgres
    std::string PostgresOptions;       // further connection keywords ("sslmode=require"), or ""
    std::string AliasName = "Vantrel"; // the main database alias of VantrelS.ini
    std::string SystemDatabase = "VANTREL";          // the login's default database
    std::vector<std::string> Companies = {"COMP01"}; // company databases (schemas on PostgreSQL)
    std::string DbUser = "vantrel"; // the login; on PostgreSQL the server's user is used
    std::string DbPassword = "demo-password";
    std::string DataDirectory; // the SQLite files; empty: <Directory>/data
    std::string LogDirectory;  // "BATCHPath"; empty: <Directory>/log
    bool WriteLogPath = true;  // false leaves "BATCHPath" out of VantrelS.ini
    std::vector<std::pair<std::string, std::string>> ProgIds;      // ProgID, in-process server
    std::vector<std::pair<std::string, std::string>> WorkDllPaths; // [WorkDLLPath] name, dir
    bool SamplePlan = true;      // fill every company with a generated plan
    bool DemoCompanyInfo = true; // the demo company's name, currency and fiscal year in SYSINFO
    // Replace the databases of the same names; false keeps the databases that exist with their
    // rows and makes only the missing ones (a SQLite file, the system tables, a company schema).
    bool ReplaceDatabases = true;
    TPlanShape Shape;
    // When set, the hive also registers the interface-text conversion objects
    // ("LanguageS.Class1", "LanguageC.Class1") to this in-process server.
    std::string LanguageLibrary;
};

// What was made: the files a run needs and the settings of the login.
struct TInstallation {
    std::string HivePath;    // point VANTREL_REGISTRY here
    std::string ServerPath;  // the registry's "ServerPath"
    std::string IniFileName; // <ServerPath>/VantrelS.ini
    std::string LogDirectory;
    std::string DataDirectory; // the SQLite files
};

// Writes the hive (server path, alias, the given ProgIDs), VantrelS.ini with the encoded password
// and the "BATCH Setting" log directory, the system database (messages, case auditors, system
// information) and each company database with its schema and, when asked, a sample plan.
// Existing databases of the same names are replaced or kept as ReplaceDatabases says; the hive
// and VantrelS.ini are written after the databases. Raises the platform's errors on failure.
TInstallation MakeInstallation(const TInstallationSettings& settings);

// Runs every statement of a script (statements end with ";" at the end of a line) on the
// database of the installation's alias; companyName selects the company database, "" the system
// database. The hive of the installation must be the process's VANTREL_REGISTRY.
void RunScript(const TInstallationSettings& settings, const std::string& companyName,
               const std::string& script);
