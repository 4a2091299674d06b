// TBatchSite: a complete installation for batch runs, made by the test in a temporary directory.
#include "tests/batch/BatchSite.h"

#include "platform/db/Alias.h"
#include "platform/db/Connect.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <atomic>
#include <unistd.h>

namespace {

// Sets up an installation on SQLite files or on a PostgreSQL database of its own, and removes that
// database again at the end. The constructor fills settings_, lets the caller adjust them, points
// VANTREL_REGISTRY at the new hive, makes the installation and then adds the probe tables; each
// step relies on the ones before. The scripts, logins and queries that follow all work from the
// same settings_. The connection data of the PostgreSQL server comes from environment variables.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from a null pointer, so an unset variable reads as empty,
    // which PostgresAvailable tests for.
    return value != nullptr ? value : "";
}

// A database name of its own for every site, so that tests can run side by side on one server.
std::string UniqueDatabaseName() {
    // The process id separates parallel test processes, the atomic counter the sites within one:
    // process 4711 gets vt_framework_4711_1, then vt_framework_4711_2.
    static std::atomic<int> count = 0;
    return "vt_framework_" + std::to_string(getpid()) + "_" + std::to_string(++count);
}

TPostgresServer TestServer() {
    return {Env("VANTREL_TEST_PGHOST"), Env("VANTREL_TEST_PGPORT"), Env("VANTREL_TEST_PGUSER"),
            Env("VANTREL_TEST_PGPASSWORD")};
}

// Logs in to the database "postgres", because PostgreSQL refuses to drop the database a session is
// connected to. FORCE ends sessions still open on it, which would otherwise block the drop.
void DropPostgresDatabase(const TPostgresServer& server, const std::string& name) {
    TAlias alias;
    alias.Driver = TDriverKind::Postgres;
    alias.ConnInfo = "host=" + server.Host + " port=" + server.Port;
    TLogin login{server.User, server.Password, "postgres"};
    ConnectDatabase(alias, login)
        ->ExecuteDirect("DROP DATABASE IF EXISTS \"" + name + "\" WITH (FORCE)");
}

// The insert needs the table ADMMF, so this script can run only after MakeInstallation.
const char kProbeTables[] = R"SQL(
CREATE TABLE PROBEA (P001 VARCHAR(40), P002 VARCHAR(40), P003 VARCHAR(40));
CREATE TABLE PROBEW (W001 VARCHAR(40), W002 VARCHAR(40), COMPANY VARCHAR(20), CREATOR VARCHAR(20),
    USR_GROUP VARCHAR(20), CREATE_DATE VARCHAR(8), MODIFIER VARCHAR(20), MODI_DATE VARCHAR(8),
    FLAG INTEGER);
INSERT INTO ADMMF (MF001, MF002, MF004) VALUES ('U01', 'Probe user', 'G01');
)SQL";

} // namespace

std::string EngineName(TInstallEngine engine) {
    return engine == TInstallEngine::Postgres ? "Postgres" : "Sqlite";
}

bool TBatchSite::PostgresAvailable() {
    return !Env("VANTREL_TEST_PGHOST").empty() && !Env("VANTREL_TEST_PGPORT").empty();
}

TBatchSite::TBatchSite(TInstallEngine engine, const TAdjust& adjust) {
    settings_.Directory = dir_.Path();
    settings_.Engine = engine;
    settings_.SamplePlan = false;
    for (const char* progId :
         {"VarManagerS.Class1", "CounterS.Class1", "TransManager.TxnManager", "ValidatorS.Class1"})
        settings_.ProgIds.emplace_back(progId, VANTREL_SERVICES_LIBRARY);
    if (engine == TInstallEngine::Postgres) {
        settings_.Postgres = TestServer();
        settings_.SystemDatabase = UniqueDatabaseName();
    }
    // Runs after the defaults and before anything is created, so a test can override any setting.
    // The destructor drops whatever SystemDatabase names afterwards.
    if (adjust)
        adjust(settings_);
    hive_ = std::make_unique<TScopedEnv>("VANTREL_REGISTRY", dir_ / "system.reg");
    made_ = MakeInstallation(settings_);
    ExecCompany(kProbeTables);
}

TBatchSite::~TBatchSite() {
    // SQLite needs no step here, as its installation lies in the temporary directory.
    if (settings_.Engine != TInstallEngine::Postgres)
        return;
    // An exception leaving a destructor would end the whole test process.
    try {
        DropPostgresDatabase(settings_.Postgres, settings_.SystemDatabase);
    } catch (const std::exception&) {
        // A database left behind goes with the test server's directory.
    }
}

void TBatchSite::ExecCompany(const std::string& script) const {
    RunScript(settings_, "COMP01", script);
}

// The empty database name selects the system database.
void TBatchSite::ExecSystem(const std::string& script) const {
    RunScript(settings_, "", script);
}

// Only fills in the parameters; the connection is made later, in Column when the query opens.
void TBatchSite::LogIn(TDatabase& database) const {
    database.SetAliasName(settings_.AliasName);
    bool postgres = settings_.Engine == TInstallEngine::Postgres;
    database.Params().Add("USER NAME=" + (postgres ? settings_.Postgres.User : settings_.DbUser));
    database.Params().Add("PASSWORD=" +
                          (postgres ? settings_.Postgres.Password : settings_.DbPassword));
    database.Params().Add("DATABASE NAME=" + settings_.SystemDatabase);
}

// Uses a connection of its own for each call. The query is declared after the database it points
// to and so is destroyed first. Text is converted to the ANSI code page on the way in and back to
// UTF-8 on the way out.
std::vector<std::string> TBatchSite::Column(const std::string& sql) const {
    TDatabase database(nullptr);
    LogIn(database);
    TQuery query(nullptr);
    query.SetDatabase(&database);
    query.SQL().Add(Utf8ToAnsi(sql));
    query.Open();
    std::vector<std::string> values;
    for (; !query.Eof(); query.Next())
        values.push_back(AnsiToUtf8(query.Fields(0)->AsString()));
    return values;
}
