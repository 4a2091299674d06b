// A server installation for the tests of the service objects, built in a temporary directory.
#include "tests/appserver/ServiceInstallation.h"

#include "lib/SQLSa.h"
#include "platform/db/PostgresTextConnection.h"
#include "platform/db/SqliteTextConnection.h"
#include "platform/os/Files.h"
#include "tests/support/HiveText.h"

#include <stdexcept>
#include <unistd.h>

namespace {

// Builds a directory in which the service objects find what they look up: two databases with the
// demo schemas, a hive and an ini file. The constructor first makes the engine, whose own
// constructor creates the databases, then writes the engine's alias values, login and database
// name to the hive and the ini file, and last points VANTREL_REGISTRY at the hive. SQL from the
// tests goes through ExecSystem and ExecCompany to the engine's Exec, which opens a new connection
// for each call.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The test server, without login and database.
std::string TestConnInfo() {
    return "host=" + Env("VANTREL_TEST_PGHOST") + " port=" + Env("VANTREL_TEST_PGPORT");
}

std::string Schema(const std::string& name) {
    return ReadFileBytes(std::string(VANTREL_SOURCE_DIR) + "/examples/schema/" + name);
}

} // namespace

// The database engine of an installation: where its databases are and how to run SQL on them.
class TServiceInstallation::TEngine {
public:
    // Virtual because the installation holds the engine as a TEngine pointer: deleting it must
    // reach the destructor of TPostgresEngine, which drops the database.
    virtual ~TEngine() = default;
    // The values of the alias key, as hive lines.
    virtual void AddAliasValues(THiveText& hive) const = 0;
    virtual std::string UserName() const = 0;
    virtual std::string Password() const = 0;
    virtual std::string SystemDatabase() const = 0;
    // The flag picks a file on SQLite and a search path on PostgreSQL. Session settings made by
    // one call are gone in the next.
    virtual void Exec(bool company, const std::string& sql) = 0;
};

namespace {

// System database VANTREL.db and company database COMP01.db in the installation directory.
class TSqliteEngine : public TServiceInstallation::TEngine {
public:
    explicit TSqliteEngine(std::string dir) : dir_(std::move(dir)) {
        Exec(false, Schema("sqlite-system.sql"));
        Exec(true, Schema("sqlite-company.sql"));
    }
    void AddAliasValues(THiveText& hive) const override {
        // The alias names the directory, not a file, since both databases lie in it.
        hive.Value("Driver", "SQLITE").Value("Path", dir_);
    }
    std::string UserName() const override { return "sa"; }
    std::string Password() const override { return ""; }
    // Must stay the name of the file that Exec opens for the system database, without ".db".
    std::string SystemDatabase() const override { return "VANTREL"; }
    void Exec(bool company, const std::string& sql) override {
        std::string path = dir_ + (company ? "/COMP01.db" : "/VANTREL.db");
        try {
            OpenSqliteTextConnection(path)->ExecScript(sql);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string("sqlite: ") + e.what());
        }
    }

private:
    std::string dir_;
};

// A database of its own on the test server: system tables in the default schema, the company
// in schema COMP01. Dropped at the end.
class TPostgresEngine : public TServiceInstallation::TEngine {
public:
    // The process id keeps test processes running side by side apart: process 4711 works on
    // vt_services_4711. Only one such engine may live in a process at a time, since a second would
    // begin by dropping the first one's database.
    TPostgresEngine() : database_("vt_services_" + std::to_string(getpid())) {
        // Sent from the database "postgres", because PostgreSQL does not let a session drop the
        // database it is connected to.
        Run("postgres", "DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
        Run("postgres", "CREATE DATABASE " + database_);
        Exec(false, Schema("postgresql-system.sql"));
        // Must come before the company script: search_path accepts a schema that does not exist,
        // but CREATE TABLE would then find no schema to create in.
        Run(database_, "CREATE SCHEMA COMP01");
        Exec(true, Schema("postgresql-company.sql"));
    }
    ~TPostgresEngine() override {
        try {
            // FORCE ends sessions that are still open, which would otherwise make the drop fail.
            // No exception may leave a destructor, or the whole test process would terminate.
            Run("postgres", "DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
        } catch (const std::exception&) {
            // A database left behind goes with the test server's directory.
        }
    }
    void AddAliasValues(THiveText& hive) const override {
        hive.Value("Driver", "POSTGRESQL").Value("ConnInfo", TestConnInfo());
    }
    std::string UserName() const override { return Env("VANTREL_TEST_PGUSER"); }
    std::string Password() const override { return Env("VANTREL_TEST_PGPASSWORD"); }
    std::string SystemDatabase() const override { return database_; }
    void Exec(bool company, const std::string& sql) override {
        // SET lasts only for its session, so it has to travel in the same script as the statements
        // it is meant for.
        Run(database_, (company ? "SET search_path TO COMP01;\n" : "") + sql);
    }

private:
    void Run(const std::string& database, const std::string& sql) const {
        try {
            OpenPostgresTextConnection(TestConnInfo(), UserName(), Password(), database)
                ->ExecScript(sql);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string("postgresql: ") + e.what());
        }
    }

    std::string database_;
};

std::unique_ptr<TServiceInstallation::TEngine> MakeEngine(const std::string& engine,
                                                          const std::string& dir) {
    // Any other name gives SQLite; only that engine uses dir.
    if (engine == "POSTGRESQL")
        return std::make_unique<TPostgresEngine>();
    return std::make_unique<TSqliteEngine>(dir);
}

} // namespace

bool TServiceInstallation::PostgresAvailable() {
    return !Env("VANTREL_TEST_PGHOST").empty() && !Env("VANTREL_TEST_PGPORT").empty();
}

// dir_ is declared before engine_, so the directory exists when the engine creates its files, and
// it is destroyed after the engine.
TServiceInstallation::TServiceInstallation(const std::string& engine)
    : engine_(MakeEngine(engine, dir_.Path())) {
    THiveText hive;
    hive.Key(kInstallKey).Value("ServerPath", dir_.Path() + "/");
    hive.Key(std::string(kAliasesKey) + "\\Corvane");
    engine_->AddAliasValues(hive);
    for (const char* progId :
         {"VarManagerS.Class1", "CounterS.Class1", "TransManager.TxnManager", "ValidatorS.Class1"})
        hive.Server(progId, VANTREL_SERVICES_LIBRARY);
    hive.WriteTo(dir_ / "system.reg");
    // MainAlias has to be the name of the alias key written above. On SQLite the login lines read
    // MainUserName=sa and MainDBName=VANTREL.
    WriteFileBytes(dir_ / "VantrelS.ini",
                   "[DBE Setting]\nMainAlias=Corvane\nMainUserName=" + engine_->UserName() +
                       "\nXXXXXX=" + EncodeSQLSa(engine_->Password()) +
                       "\nMainDBName=" + engine_->SystemDatabase() + "\n");
    // Set last, when the hive and the ini file are both on disk.
    hive_ = std::make_unique<TScopedEnv>("VANTREL_REGISTRY", dir_ / "system.reg");
}

// Defined here, where TEngine is complete: unique_ptr cannot delete a type that the header only
// declares.
TServiceInstallation::~TServiceInstallation() = default;

void TServiceInstallation::ExecSystem(const std::string& sql) {
    engine_->Exec(false, sql);
}
void TServiceInstallation::ExecCompany(const std::string& sql) {
    engine_->Exec(true, sql);
}
