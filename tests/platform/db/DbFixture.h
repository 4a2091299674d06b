// TDbFixture: a company and a system database on one engine, with the hive aliases that reach them.
#pragma once

#include "platform/db/Database.h"
#include "platform/db/TextConnection.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <optional>
#include <string>

enum class TEngine { Sqlite, Postgres, Odbc };

std::string EngineName(TEngine engine);

// The private PostgreSQL server of the test command, from its environment.
struct TPgServer {
    std::string Host;
    std::string Port;
    std::string User;
    std::string Password;
};
std::optional<TPgServer> TestPgServer();
// A text connection to a database of that server, as its test user.
std::unique_ptr<TTextConnection> ConnectTestPg(const TPgServer& server,
                                               const std::string& database);

// Why the engine cannot be tested here (no server in the environment, no ODBC driver), or "".
std::string EngineUnavailable(TEngine engine);

// Builds, in a fresh temporary directory, the hive (VANTREL_REGISTRY points at it while the
// fixture lives) and the databases: with `qualified`, the company tables sit in the company
// database COMP01 (a file of its own on SQLite, a schema on PostgreSQL) and the login's default
// database holds the system tables; without it, the default database holds both. Every
// database is loaded with the suite's schema scripts and the rows of kFixtureRows.
class TDbFixture {
public:
    TDbFixture(TEngine engine, bool qualified);
    ~TDbFixture();
    TDbFixture(const TDbFixture&) = delete;
    TDbFixture& operator=(const TDbFixture&) = delete;

    TEngine Engine() const { return engine_; }
    // What "$$" resolves to: "COMP01.." or "".
    std::string Prefix() const { return qualified_ ? "COMP01.." : ""; }
    const std::string& Directory() const { return directory_; }
    std::string AliasName() const;

    // A database component without owner, with the fixture's alias and login, not connected.
    std::unique_ptr<TDatabase> NewDatabase(const AnsiString& databaseName = "dbnTest") const;
    // Sets the login lines of a database component.
    void SetLogin(TDatabase& database) const;

private:
    void MakeSqlite();
    void MakePostgres();
    void WriteHive() const;

    TEngine engine_;
    bool qualified_;
    TTempDir dir_;
    std::string directory_ = dir_.Path();
    std::string loginDatabase_;
    // The hive of the fixture while it lives.
    TScopedEnv registry_{"VANTREL_REGISTRY", std::nullopt};
};

// Resolves "$$" as the framework does: the prefix in place of every marker, and each line
// trimmed.
std::string ResolvePrefix(const std::string& sql, const std::string& prefix);
