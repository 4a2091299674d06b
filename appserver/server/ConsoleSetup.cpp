// MakeConsole: the console on the server's token check and its configuration file.
#include "appserver/server/ConsoleSetup.h"

#include "appserver/server/RunSummary.h"
#include "lib/VantrelINI.h"

#include <nlohmann/json.hpp>

namespace {

// As many runs as the console's table shows.
constexpr int kConsoleRuns = 100;

} // namespace

std::unique_ptr<TConsole> MakeConsole(TServerServices& services) {
    TVantrelIniS installation;
    TTokenCheck& tokens = services.Tokens;
    TRunRepository& repository = services.Repository;
    return std::make_unique<TConsole>(
        [&tokens](const std::string& token, const std::string& address) {
            return tokens.Check(token, address);
        },
        ReadSessionLifetime(installation.IniFileName),
        [&repository] {
            nlohmann::json runs = nlohmann::json::array();
            for (const TRunRecord& run : repository.ListSummaries(std::nullopt, kConsoleRuns))
                runs.push_back(RunSummaryToJson(run));
            return runs;
        },
        repository.Changes(), services.Config.PublicOrigin);
}
