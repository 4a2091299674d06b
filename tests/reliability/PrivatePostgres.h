// TPrivatePostgres: a PostgreSQL server of one test, made the way scripts/pg-server.sh makes the
// shared one (a fresh cluster, loopback, a free port), that the test may stop and start again.
#pragma once

#include "examples/Installation.h"
#include "tests/support/TempDir.h"

#include <string>

class TPrivatePostgres {
public:
    // Where the server binaries are: VANTREL_TEST_PGBIN, else the newest under
    // /usr/lib/postgresql; "" when there are none.
    static std::string BinDirectory();

    // Makes the cluster and starts the server; raises std::runtime_error when it cannot.
    TPrivatePostgres();
    // Stops the server and removes the cluster.
    ~TPrivatePostgres();
    TPrivatePostgres(const TPrivatePostgres&) = delete;
    TPrivatePostgres& operator=(const TPrivatePostgres&) = delete;

    TPostgresServer Server() const;
    // A fast shutdown: clients are disconnected, open transactions roll back.
    void Stop();
    // Starts the stopped server again on the same port.
    void Start();

private:
    void RunAsOwner(const std::string& command) const;

    TTempDir dir_;
    std::string bin_;
    std::string port_;
    bool running_ = false;
};
