// MakePlanCompany: a synthetic company installation of a given size for the planning benchmarks.
#pragma once

#include "examples/Installation.h"

#include <cstdint>
#include <string>

struct TPlanCompanyRequest {
    TInstallEngine Engine = TInstallEngine::Sqlite;
    long PlanRows = 10000; // about as many plan rows are made
    uint64_t Seed = 1;
    // The login's database; on PostgreSQL the database made on the server that
    // VANTREL_TEST_PGHOST, VANTREL_TEST_PGPORT, VANTREL_TEST_PGUSER and VANTREL_TEST_PGPASSWORD
    // name (scripts/pg-server.sh sets them).
    std::string Database = "VANTREL";
    std::string Directory;
    std::string ServicesLibrary; // libVantrelServices.so, which serves the service objects
};

struct TPlanCompany {
    std::string HivePath;
    std::string ParamsPath; // the batch parameters of the benchmark's run, for `vantrel run`
    long PlanRows = 0;      // as made
};

// Makes the installation (hive, VantrelS.ini, databases with their statistics, log directory)
// with one generated plan, and the batch parameters of a planning summary over the whole plan
// (run mode 3, layout L1, dates and months covering the data). Leaves the process's
// VANTREL_REGISTRY at the new hive. Raises the platform's errors on failure.
TPlanCompany MakePlanCompany(const TPlanCompanyRequest& request);
