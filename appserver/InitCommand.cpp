// vantrel init: an installation of the batch server for a company database the operator names.
#include "appserver/InitCommand.h"

#include "appserver/ExitCodes.h"
#include "appserver/InstallationWriter.h"
#include "appserver/server/RunRepository.h"
#include "platform/db/PostgresConnInfo.h"
#include "platform/os/Files.h"
#include "platform/rtl/Environment.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct TInitOptions {
    std::string Directory;
    std::string SqliteFile;
    std::string PostgresConnInfo;
    std::string Company;
    std::string LogDirectory;
};

// A name that can stand as a database qualifier and a schema name.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrst"
                                                   "uvwxyz0123456789_") == std::string::npos;
}

// On SQLite the alias names the directory and a company database is <directory>/<company>.db.
void TakeSqliteFile(const std::string& file, TInstallationSettings& settings) {
    const std::filesystem::path path = std::filesystem::absolute(file).lexically_normal();
    if (path.extension() != ".db" || !IsPlainName(path.stem().string()))
        throw std::invalid_argument("--sqlite " + file +
                                    ": a company database file is named COMPANY.db, the "
                                    "company's name of letters, digits and _");
    if (DirectoryExists(path.string()))
        throw std::invalid_argument("--sqlite " + file + ": a directory, not a database file");
    settings.Engine = TInstallEngine::Sqlite;
    settings.DataDirectory = path.parent_path().string();
    settings.Companies = {path.stem().string()};
    settings.DbPassword.clear();
}

// The keywords of a libpq connection string: host, port, user, password and dbname go to the
// login and the alias, the others stay on the alias's connection string.
void TakePostgresConnInfo(const TInitOptions& options, TInstallationSettings& settings) {
    std::vector<TConnInfoOption> parsed;
    try {
        parsed = ParsePostgresConnInfo(options.PostgresConnInfo);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string("--postgres: ") + e.what());
    }
    settings.Engine = TInstallEngine::Postgres;
    settings.SystemDatabase.clear();
    for (const auto& [keyword, value] : parsed) {
        if (keyword == "host")
            settings.Postgres.Host = value;
        else if (keyword == "port")
            settings.Postgres.Port = value;
        else if (keyword == "user")
            settings.Postgres.User = value;
        else if (keyword == "password")
            settings.Postgres.Password = value;
        else if (keyword == "dbname")
            settings.SystemDatabase = value;
        else
            settings.PostgresOptions +=
                (settings.PostgresOptions.empty() ? "" : " ") + keyword + "=" + value;
    }
    if (settings.Postgres.Password.empty() && EnvironmentValue("PGPASSWORD") != nullptr)
        settings.Postgres.Password = EnvironmentValue("PGPASSWORD");
    if (settings.SystemDatabase.empty() || settings.Postgres.User.empty())
        throw std::invalid_argument("--postgres " + options.PostgresConnInfo +
                                    ": name the database and the login (dbname=... user=...)");
    if (!IsPlainName(options.Company))
        throw std::invalid_argument("--postgres needs --company NAME, the company's schema, of "
                                    "letters, digits and _");
    settings.Companies = {options.Company};
}

// The installation's settings from the options; raises std::invalid_argument for a wrong one.
TInstallationSettings InitSettings(const TInitOptions& options) {
    TInstallationSettings settings;
    settings.Directory = std::filesystem::absolute(options.Directory).lexically_normal().string();
    if (FileExists(IncludeTrailingPathDelimiter(settings.Directory) + "system.reg"))
        throw std::invalid_argument(settings.Directory +
                                    " already holds an installation (system.reg); choose another "
                                    "directory or remove it first");
    if (!options.SqliteFile.empty())
        TakeSqliteFile(options.SqliteFile, settings);
    else if (!options.PostgresConnInfo.empty())
        TakePostgresConnInfo(options, settings);
    else
        throw std::invalid_argument("name the company database: --sqlite FILE or --postgres "
                                    "CONNINFO");
    if (!options.LogDirectory.empty())
        settings.LogDirectory =
            std::filesystem::absolute(options.LogDirectory).lexically_normal().string();
    settings.SamplePlan = false;
    settings.DemoCompanyInfo = false;
    settings.ReplaceDatabases = false;
    return settings;
}

// The table of the runs, made through the installation just written, as the server opens it.
std::string MakeJobRepository(const TWrittenInstallation& written) {
    SetEnvironmentValue("VANTREL_REGISTRY", written.Files.HivePath.c_str());
    TRunRepository(OpenRunDatabase(), "vantrel-init").EnsureTable();
    if (written.Settings.Engine == TInstallEngine::Postgres)
        return "table BATCHRUN of database " + written.Settings.SystemDatabase;
    return SqliteRunFile(written.Files.DataDirectory, written.Settings.SystemDatabase);
}

int Init(const TInitOptions& options) {
    TInstallationSettings settings;
    try {
        settings = InitSettings(options);
    } catch (const std::invalid_argument& e) {
        std::cerr << "vantrel init: " << e.what() << "\n";
        return kExitUsage;
    }
    if (!RegisterServiceLibraries(settings))
        return kExitUsage;
    // The server's journals and log copies go with the SQLite databases, where the service may
    // write; beside VantrelS.ini otherwise.
    const std::string runStore =
        settings.DataDirectory.empty() ? "" : settings.DataDirectory + "/server";
    std::optional<TWrittenInstallation> written = WriteInstallation(settings, runStore);
    if (!written)
        return kExitUsage;
    std::string repository;
    try {
        repository = MakeJobRepository(*written);
    } catch (const std::exception& e) {
        std::cerr << "vantrel init: cannot make the job repository: " << e.what() << "\n";
        // Without its hive the directory can take the next attempt; the error above is the one
        // to report.
        (void)std::remove(written->Files.HivePath.c_str());
        return kExitUsage;
    }
    std::cout << "Installation: " << settings.Directory << "\n"
              << "Registry hive: " << written->Files.HivePath << "\n"
              << "Configuration: " << written->Files.IniFileName << "\n"
              << "Log pages: " << written->Files.LogDirectory << "\n"
              << "Job repository: " << repository << "\n";
    PrintServerHints(*written, std::cout);
    return kExitSuccess;
}

} // namespace

void AddInitCommand(CLI::App& app, int& exitCode) {
    CLI::App* init = app.add_subcommand(
        "init", "Make an installation in DIR for a company database, without demo data");
    auto options = std::make_shared<TInitOptions>();
    init->add_option("DIR", options->Directory, "Directory of the installation's hive and files")
        ->required();
    CLI::Option* sqlite = init->add_option(
        "--sqlite", options->SqliteFile,
        "The company database COMPANY.db (kept when it exists); the system database and the job "
        "repository go beside it");
    CLI::Option* postgres =
        init->add_option("--postgres", options->PostgresConnInfo,
                         "A PostgreSQL connection string with dbname and user (the password "
                         "there or in PGPASSWORD)");
    init->add_option("--company", options->Company, "The company's schema, with --postgres")
        ->needs(postgres);
    init->add_option("--logs", options->LogDirectory,
                     "Where jobs write log pages (default DIR/log)");
    sqlite->excludes(postgres);
    init->callback([options, &exitCode] { exitCode = Init(*options); });
}
