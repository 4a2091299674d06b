// TBatchSite: a complete installation for batch runs, made by the test in a temporary directory.
#pragma once

#include "examples/Installation.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDatabase;

// MakeInstallation on SQLite or on the test command's PostgreSQL server (a database of its own,
// dropped again), with the service objects registered, the user U01 of group G01 in the company
// COMP01, and the probe job's tables PROBEA (P001, P002, P003) and PROBEW (W001, W002 and the
// audit columns). The hive is the process's VANTREL_REGISTRY while the site lives, so that a
// vantrel command started meanwhile runs on it.
class TBatchSite {
public:
    using TAdjust = std::function<void(TInstallationSettings&)>;

    explicit TBatchSite(TInstallEngine engine, const TAdjust& adjust = {});
    ~TBatchSite();
    TBatchSite(const TBatchSite&) = delete;
    TBatchSite& operator=(const TBatchSite&) = delete;

    // True when the test command's PostgreSQL server is known to this process.
    static bool PostgresAvailable();

    const TInstallationSettings& Settings() const { return settings_; }
    const TInstallation& Made() const { return made_; }
    std::string Path(const std::string& name) const { return dir_ / name; }

    // Runs a script (UTF-8, statements ending with ";") on the company or the system database.
    void ExecCompany(const std::string& script) const;
    void ExecSystem(const std::string& script) const;
    // Gives database the alias and the login of the login's database.
    void LogIn(TDatabase& database) const;
    // The first column of every row of a query on the login's database, as UTF-8 texts.
    std::vector<std::string> Column(const std::string& sql) const;

private:
    TTempDir dir_;
    TInstallationSettings settings_;
    TInstallation made_;
    std::unique_ptr<TScopedEnv> hive_;
};

// The parameters of one test that runs on both engines.
std::string EngineName(TInstallEngine engine);
// Skips the test (GTEST_SKIP) outside the test command when it needs PostgreSQL.
#define SKIP_WITHOUT_ENGINE(engine)                                                                \
    if ((engine) == TInstallEngine::Postgres && !TBatchSite::PostgresAvailable())                  \
    GTEST_SKIP() << "PostgreSQL test server not configured (run through scripts/test)"
