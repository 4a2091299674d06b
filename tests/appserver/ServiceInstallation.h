// A server installation for the tests of the service objects, built in a temporary directory:
// the hive (server path, alias, service registrations), "VantrelS.ini", and a system database
// and a company database COMP01 on SQLite or PostgreSQL with the demo schemas.
#pragma once

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>

class TServiceInstallation {
public:
    // engine "SQLITE" or "POSTGRESQL"; PostgreSQL needs the server of the test command.
    explicit TServiceInstallation(const std::string& engine);
    ~TServiceInstallation();

    // True when the test command's PostgreSQL server is known to this process.
    static bool PostgresAvailable();

    // Runs statements on the system database or on the company database COMP01.
    void ExecSystem(const std::string& sql);
    void ExecCompany(const std::string& sql);

    class TEngine;

private:
    TTempDir dir_;
    std::unique_ptr<TEngine> engine_;
    std::unique_ptr<TScopedEnv> hive_;
};
