// MakePlanCompany: a synthetic company installation of a given size for the planning benchmarks.
#include "bench/plan/PlanCompany.h"

#include "appserver/jobhost/JsonVariant.h"
#include "bench/plan/PlanRun.h"
#include "bench/plan/RawConnection.h"
#include "planning/Tolvek47Params.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

// Plan rows per item on average (the generator draws 1 to 2 * RowsPerItem - 1).
constexpr int kRowsPerItem = 20;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

TInstallationSettings SiteSettings(const TPlanCompanyRequest& request) {
    TInstallationSettings settings;
    settings.Directory = request.Directory;
    settings.Engine = request.Engine;
    settings.SystemDatabase = request.Database;
    settings.Companies = {kBenchCompany};
    for (const char* progId :
         {"VarManagerS.Class1", "CounterS.Class1", "TransManager.TxnManager", "ValidatorS.Class1"})
        settings.ProgIds.emplace_back(progId, request.ServicesLibrary);
    settings.Shape.Plans = 1;
    settings.Shape.ItemsPerPlan = static_cast<int>(std::max(1L, request.PlanRows / kRowsPerItem));
    settings.Shape.RowsPerItem = kRowsPerItem;
    settings.Shape.Seed = request.Seed;
    if (request.Engine != TInstallEngine::Postgres)
        return settings;
    settings.Postgres = {Env("VANTREL_TEST_PGHOST"), Env("VANTREL_TEST_PGPORT"),
                         Env("VANTREL_TEST_PGUSER"), Env("VANTREL_TEST_PGPASSWORD")};
    if (settings.Postgres.Host.empty() || settings.Postgres.Port.empty())
        throw EDatabaseError("No PostgreSQL server: VANTREL_TEST_PGHOST and VANTREL_TEST_PGPORT "
                             "are not set (see scripts/pg-server.sh)");
    return settings;
}

// The batch parameter array in the JSON form of `vantrel run`: both steps, layout 1, over the
// benchmark's plan and dates.
std::string BatchParamsJson() {
    TTolvek47Params params;
    params.Queue = kBenchQueue;
    params.Company = kBenchCompany;
    params.User = "DEMO";
    params.DataBase = kBenchCompany;
    params.LogSuffix = kBenchLogSuffix;
    params.PlanNo = kBenchPlanNo;
    params.DateSel = MarkedRange(kBenchDateFrom, kBenchDateTo);
    params.MonthSel = MarkedRange(kBenchMonthFrom, kBenchMonthTo);
    params.RunMode = '3';
    return VariantToJson(params.BatchParams()).dump();
}

} // namespace

TPlanCompany MakePlanCompany(const TPlanCompanyRequest& request) {
    TInstallationSettings settings = SiteSettings(request);
    TInstallation made = MakeInstallation(settings);
    setenv("VANTREL_REGISTRY", made.HivePath.c_str(), 1);
    // A company database in use has its statistics; without them the engines' planners guess,
    // and sort or scan where an index would serve.
    RunScript(settings, kBenchCompany, "ANALYZE;\n");
    TPlanCompany company;
    company.HivePath = made.HivePath;
    company.ParamsPath = IncludeTrailingPathDelimiter(request.Directory) + "params.json";
    WriteFileBytes(company.ParamsPath, BatchParamsJson());
    company.PlanRows = static_cast<long>(ConnectInstallation()->Number(
        "SELECT COUNT(*) FROM " + std::string(kBenchCompany) + ".MRPTB"));
    return company;
}
