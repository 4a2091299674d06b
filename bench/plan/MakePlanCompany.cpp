// make_plan_company: a synthetic company installation of a given size for the planning benchmarks.
//
// Usage: make_plan_company --engine sqlite|postgresql --rows N [--seed S] [--database NAME] DIR
//
// Makes the installation in DIR (hive system.reg, VantrelS.ini, databases, log directory) with a
// generated plan of about N plan rows, and DIR/params.json: the batch parameters of a planning
// summary over the whole plan. On PostgreSQL, NAME is the database made on the server that
// VANTREL_TEST_PGHOST, VANTREL_TEST_PGPORT, VANTREL_TEST_PGUSER and VANTREL_TEST_PGPASSWORD name
// (scripts/pg-server.sh sets them). Prints the number of plan rows made.
#include "bench/plan/PlanCompany.h"

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) try {
    CLI::App app{"Makes a synthetic company installation for the planning benchmarks"};
    app.name("make_plan_company");
    std::string engine = "sqlite";
    TPlanCompanyRequest request;
    request.ServicesLibrary = VANTREL_SERVICES_LIBRARY;
    app.add_option("--engine", engine, "sqlite or postgresql")
        ->check(CLI::IsMember({"sqlite", "postgresql"}));
    app.add_option("--rows", request.PlanRows, "plan rows, about")->check(CLI::PositiveNumber);
    app.add_option("--seed", request.Seed, "seed of the generated data");
    app.add_option("--database", request.Database,
                   "the login's database; on PostgreSQL it is made");
    app.add_option("DIR", request.Directory, "installation directory")->required();
    CLI11_PARSE(app, argc, argv);
    request.Engine = engine == "postgresql" ? TInstallEngine::Postgres : TInstallEngine::Sqlite;

    try {
        TPlanCompany company = MakePlanCompany(request);
        std::printf("plan rows: %ld\n", company.PlanRows);
        return 0;
    } catch (const Exception& error) {
        // Standard error is the last place to report to.
        (void)std::fprintf(stderr, "make_plan_company: %s\n", AnsiToUtf8(error.Message).c_str());
    } catch (const std::exception& error) {
        (void)std::fprintf(stderr, "make_plan_company: %s\n", error.what());
    }
    return 1;
} catch (const std::exception& error) {
    (void)std::fprintf(stderr, "make_plan_company: %s\n", error.what());
    return 1;
}
