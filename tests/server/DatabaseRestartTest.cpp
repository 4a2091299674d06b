// A batch server on PostgreSQL goes on after its database server restarts: the runs it took
// before are kept, and it takes new ones once the database is back.
#include "tests/reliability/PrivatePostgres.h"
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

// Guards against a server that never comes back; nothing here measures time.
constexpr int kSubmitAttempts = 200;

TEST(DatabaseRestart, TheServerGoesOnOnceTheDatabaseIsBack) {
    if (TPrivatePostgres::BinDirectory().empty())
        GTEST_SKIP() << "no PostgreSQL server binaries under /usr/lib/postgresql";
    TPrivatePostgres database;
    TBatchSite site(TInstallEngine::Postgres, [&](TInstallationSettings& settings) {
        settings.Postgres = database.Server();
    });
    ConfigureServer(site);
    TServerProcess server;
    const int64_t before = server.Submit(ProbeRun({"return"}));
    EXPECT_EQ(server.WaitForEnd(before)["state"], "succeeded");

    database.Stop();
    httplib::Result down = server.Client().Get("/api/runs/" + std::to_string(before));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 500);
    database.Start();

    std::optional<int64_t> id;
    std::string answer;
    for (int attempt = 0; attempt < kSubmitAttempts && !id; ++attempt) {
        httplib::Result submitted =
            server.Client().Post("/api/runs", ProbeRun({"return"}).dump(), "application/json");
        if (submitted && submitted->status == 202)
            id = nlohmann::json::parse(submitted->body)["id"].get<int64_t>();
        else if (submitted)
            answer = submitted->body;
        if (!id)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(id) << answer;
    EXPECT_EQ(server.WaitForEnd(*id)["state"], "succeeded");
    EXPECT_EQ(server.Run(before)["state"], "succeeded");
}

} // namespace
