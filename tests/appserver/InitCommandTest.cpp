// vantrel init run as a process over a company database that already holds a plan, on SQLite
// and PostgreSQL: the installation it makes keeps the company's rows and runs the planning job.
#include "appserver/jobhost/JsonVariant.h"
#include "examples/Installation.h"
#include "planning/Tolvek47Params.h"
#include "platform/db/Connect.h"
#include "platform/os/Files.h"
#include "tests/support/JobProcess.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns the null pointer that getenv gives for an unset variable into an empty string, because a
// std::string must not be built from null. Unset and empty therefore look the same to callers, and
// SetUp uses that to detect a missing test server.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The company's own database, as an operator would bring it: the schemas with a plan in them.
TInstallationSettings CompanyDatabase(TInstallEngine engine, const std::string& directory) {
    TInstallationSettings settings;
    settings.Directory = directory;
    settings.Engine = engine;
    // Filled for either engine; with SQLite nothing here reads these values, since InitArgs
    // returns before it reaches them.
    settings.Postgres = {Env("VANTREL_TEST_PGHOST"), Env("VANTREL_TEST_PGPORT"),
                         Env("VANTREL_TEST_PGUSER"), Env("VANTREL_TEST_PGPASSWORD")};
    // The process id keeps test processes that run at the same time on one server apart: process
    // 4711 uses vt_init_4711.
    settings.SystemDatabase = "vt_init_" + std::to_string(getpid());
    return settings;
}

void DropPostgresDatabase(const TInstallationSettings& settings) {
    TAlias alias;
    alias.Driver = TDriverKind::Postgres;
    alias.ConnInfo = "host=" + settings.Postgres.Host + " port=" + settings.Postgres.Port;
    // Logs in to the postgres database because PostgreSQL refuses to drop the database that the
    // session itself is connected to.
    TLogin login{settings.Postgres.User, settings.Postgres.Password, "postgres"};
    // FORCE ends sessions still open on the database, which would otherwise block the drop; IF
    // EXISTS covers a SetUp that failed before the database was made.
    ConnectDatabase(alias, login)
        ->ExecuteDirect("DROP DATABASE IF EXISTS \"" + settings.SystemDatabase + "\" WITH (FORCE)");
}

// Builds the init command line for either engine. The SQLite form gives the company through the
// file name (COMP01.db), while a PostgreSQL connection string has no place for it, so --company
// follows.
std::vector<std::string> InitArgs(const TInstallationSettings& company, const std::string& dir) {
    if (company.Engine == TInstallEngine::Sqlite)
        return {VANTREL_COMMAND, "init", dir, "--sqlite", company.Directory + "/data/COMP01.db"};
    const TPostgresServer& server = company.Postgres;
    return {VANTREL_COMMAND,
            "init",
            dir,
            "--postgres",
            "host=" + server.Host + " port=" + server.Port + " dbname=" + company.SystemDatabase +
                " user=" + server.User + " password=" + server.Password,
            "--company",
            "COMP01"};
}

class InitCommandTest : public ::testing::TestWithParam<TInstallEngine> {
protected:
    // GTEST_SKIP returns from SetUp at once, so a skipped test leaves company_ at its defaults and
    // never runs its body.
    void SetUp() override {
        if (GetParam() == TInstallEngine::Postgres && Env("VANTREL_TEST_PGPORT").empty())
            GTEST_SKIP() << "no PostgreSQL test server: run the tests with scripts/test";
        company_ = CompanyDatabase(GetParam(), dir_ / "company");
        // Set before MakeInstallation and gone when SetUp returns; the test body sets the same
        // variable again for the installation that init makes.
        TScopedEnv registry("VANTREL_REGISTRY", dir_ / "company/system.reg");
        MakeInstallation(company_);
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skip too, when there is neither a server to reach nor
        // a database name to drop.
        if (GetParam() == TInstallEngine::Postgres && !IsSkipped())
            DropPostgresDatabase(company_);
    }

    TTempDir dir_;
    TInstallationSettings company_;
};

TEST_P(InitCommandTest, MakesAnInstallationThatRunsTheJobOnTheCompanysRows) {
    const std::string dir = dir_ / "installation";
    TJobExit init = RunJob(InitArgs(company_, dir));
    ASSERT_EQ(init.ExitCode, 0) << init.Err;
    EXPECT_EQ(init.Err, "");
    struct stat token {};
    ASSERT_EQ(stat((dir + "/server/token").c_str(), &token), 0);
    // The mask removes the file-type bits from st_mode, leaving the permissions: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(token.st_mode & 0777, 0600u);
    EXPECT_NE(ReadFileBytes(dir + "/server/VantrelS.ini").find("[Server]\r\nTokenHash="),
              std::string::npos);
    if (GetParam() == TInstallEngine::Sqlite) {
        // The runs database is expected beside the company's file, not inside the new installation
        // directory.
        EXPECT_TRUE(FileExists(company_.Directory + "/data/VANTREL-runs.db"));
    }

    const std::string params =
        dir_.Write("params.json", VariantToJson(TTolvek47Params().BatchParams()).dump());
    TScopedEnv registry("VANTREL_REGISTRY", dir + "/system.reg");
    TJobExit run = RunJob({VANTREL_COMMAND, "run", PLANNING_LIBRARY, params});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // The plan's rows were kept: the summary commits some of them.
    EXPECT_EQ(run.Out.find("Commits: 0 "), std::string::npos) << run.Out;
    // Needed with the check above, which would also pass on output that has no summary at all.
    EXPECT_NE(run.Out.find("Commits: "), std::string::npos) << run.Out;
    EXPECT_TRUE(FileExists(dir + "/log/Q0001_plan.htm"));

    // The same arguments a second time must be refused, now that the directory holds system.reg.
    TJobExit again = RunJob(InitArgs(company_, dir));
    EXPECT_EQ(again.ExitCode, 2);
    EXPECT_EQ(again.Err, "vantrel init: " + dir +
                             " already holds an installation (system.reg); choose another "
                             "directory or remove it first\n");
}

INSTANTIATE_TEST_SUITE_P(Engines, InitCommandTest,
                         ::testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const auto& info) {
                             // Names the instances, giving Engines/InitCommandTest.…/Sqlite
                             // instead of an index such as /0.
                             return info.param == TInstallEngine::Sqlite ? "Sqlite" : "Postgres";
                         });

TEST(InitCommand, WrongArgumentsAreNamed) {
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string ErrPart;
    };
    TTempDir dir;
    const std::string installation = dir / "installation";
    // Each row holds the arguments after "init" and a fragment that the error output must contain.
    const Case cases[] = {
        {"no database", {installation}, "name the company database: --sqlite FILE or --postgres"},
        {"not a company file",
         {installation, "--sqlite", dir / "company.sqlite"},
         "company.sqlite: a company database file is named COMPANY.db"},
        {"a directory", {installation, "--sqlite", dir / "x.db"}, "x.db: a directory"},
        {"no company schema", {installation, "--postgres", "dbname=erp user=erp"}, "--company"},
        {"no login", {installation, "--postgres", "dbname=erp", "--company", "C1"}, "user="},
        {"malformed connection",
         {installation, "--postgres", "host", "--company", "C1"},
         "--postgres: "},
        {"database directory that cannot be made",
         {installation, "--sqlite", "/proc/vantrel/COMP01.db"},
         "cannot make the installation in " + installation + ": Cannot create directory"},
        {"both engines",
         {installation, "--sqlite", dir / "C.db", "--postgres", "dbname=erp"},
         "excludes"},
    };
    // Must precede the loop: x.db has an acceptable file name, so that row is refused only because
    // a directory stands there.
    ForceDirectories(dir / "x.db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> commandLine = {VANTREL_COMMAND, "init"};
        commandLine.insert(commandLine.end(), c.Args.begin(), c.Args.end());
        TJobExit result = RunJob(commandLine);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_NE(result.Err.find(c.ErrPart), std::string::npos) << result.Err;
        // Also keeps the rows independent, as they all share one installation path.
        EXPECT_FALSE(FileExists(installation + "/system.reg"));
    }
}

} // namespace
