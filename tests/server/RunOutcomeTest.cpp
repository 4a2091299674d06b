// No run's outcome is lost or overwritten by a guess: two batch servers on one PostgreSQL queue
// while the database is stopped, a server killed with an outcome only in its journal, a cancel
// while the database is away.
#include "tests/reliability/PrivatePostgres.h"
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

namespace {

using nlohmann::json;
using TClock = std::chrono::steady_clock;

// Guards against runs that never reach their states, for all the runs of a test together;
// nothing here measures time.
constexpr auto kSettleLimit = std::chrono::seconds(150);
constexpr auto kPoll = std::chrono::milliseconds(100);

// A site on a PostgreSQL server of the test's own, whose runs are found lost after 5 s.
class RunOutcome : public testing::Test {
protected:
    void SetUp() override {
        if (TPrivatePostgres::BinDirectory().empty())
            GTEST_SKIP() << "no PostgreSQL server binaries under /usr/lib/postgresql";
        database_.emplace();
        site_ = std::make_unique<TBatchSite>(
            TInstallEngine::Postgres,
            [this](TInstallationSettings& settings) { settings.Postgres = database_->Server(); });
        ConfigureServer(*site_, "LostAfter=5\r\n");
    }

    std::string Trace() const { return site_->Path("trace.txt"); }

    std::optional<TPrivatePostgres> database_;
    std::unique_ptr<TBatchSite> site_;
};

// The run as the server gives it; null while the server cannot answer (its database away).
json TryRun(const TServerProcess& server, int64_t id) {
    try {
        return server.Run(id);
    } catch (const std::runtime_error&) {
        return json();
    }
}

// Waits until the run is in the state and gives it; gives the last state seen when the
// deadline passes.
json SettleInto(const TServerProcess& server, int64_t id, const std::string& state,
                TClock::time_point deadline = TClock::now() + kSettleLimit) {
    json run;
    for (;;) {
        if (json seen = TryRun(server, id); !seen.is_null())
            run = seen;
        if ((!run.is_null() && run["state"] == state) || TClock::now() >= deadline)
            return run;
        std::this_thread::sleep_for(kPoll);
    }
}

std::map<std::string, int> CountLines(const std::string& path) {
    std::map<std::string, int> counts;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        ++counts[line];
    return counts;
}

bool AnyJournalHoldsAnOutcome(const std::string& store) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(store, error))
        if (entry.path().extension() == ".journal" && entry.file_size(error) > 0)
            return true;
    return false;
}

void WaitForJournal(const std::string& store) {
    for (const auto start = TClock::now();
         !AnyJournalHoldsAnOutcome(store) && TClock::now() - start < kSettleLimit;)
        std::this_thread::sleep_for(kPoll);
}

class DatabaseOutage : public RunOutcome, public testing::WithParamInterface<int> {};

// Twelve runs of one to three seconds, every fourth one killing its process, on two servers of
// three workers; the database stops once the first runs are under way.
TEST_P(DatabaseOutage, EveryRunEndsWithItsJobsRealOutcomeOnce) {
    TServerProcess first(3);
    TServerProcess second(3);
    constexpr int kRuns = 12;
    std::map<int64_t, std::string> expected;
    std::map<int64_t, std::string> line;
    for (int r = 0; r < kRuns; ++r) {
        const bool aborts = r % 4 == 3;
        const int64_t id =
            (r % 2 ? first : second)
                .Submit(ProbeRun({"trace", std::to_string(r), Trace(), std::to_string(1 + r % 3),
                                  aborts ? "abort" : ""}));
        expected[id] = aborts ? "failed" : "succeeded";
        line[id] = std::to_string(r);
    }
    first.WaitForState(expected.begin()->first, "running");
    database_->Stop();
    std::this_thread::sleep_for(std::chrono::seconds(GetParam()));
    database_->Start();

    int kept = 0;
    int stuck = 0;
    int presumed = 0; // real ends that replaced another server's presumption
    const auto deadline = TClock::now() + kSettleLimit;
    for (const auto& [id, state] : expected) {
        const json run = SettleInto(first, id, state, deadline);
        EXPECT_EQ(run["state"], state) << run.dump();
        EXPECT_EQ(run["exitStatus"], state == "succeeded" ? 0 : 128 + SIGABRT) << run.dump();
        kept += run["state"] == state ? 1 : 0;
        stuck += run["state"] == "running" ? 1 : 0;
        presumed += run["reason"].is_string() && run["reason"].get<std::string>().find(
                                                     "(presumed at ") != std::string::npos
                        ? 1
                        : 0;
    }
    const std::map<std::string, int> executions = CountLines(Trace());
    int twice = 0;
    for (const auto& [id, text] : line) {
        const auto found = executions.find(text);
        EXPECT_TRUE(found != executions.end() && found->second == 1) << "run " << id;
        twice += found != executions.end() && found->second > 1 ? 1 : 0;
    }
    // Both servers were cut off alike: neither presumes the other lost once they are back.
    EXPECT_EQ(presumed, 0);
    std::cout << "outage of " << GetParam() << " s: runs " << kRuns << ", outcomes kept " << kept
              << ", runs stuck " << stuck << ", runs twice " << twice
              << ", presumptions the real end replaced " << presumed << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Seconds, DatabaseOutage, testing::Values(2, 8, 70),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "s";
                         });

// Ends the server while the outcome of its one run (a second long) waits in its journal, the
// database stopped meanwhile and started again; gives the run's id.
int64_t EndWithAnOutcomeInTheJournal(std::optional<TServerProcess>& server,
                                     TPrivatePostgres& database, const TBatchSite& site,
                                     const std::string& trace) {
    const int64_t id = server->Submit(ProbeRun({"trace", "once", trace, "1"}));
    server->WaitForState(id, "running");
    database.Stop();
    WaitForJournal(RunStoreOf(site));
    server->Kill(SIGKILL);
    server->Wait();
    server.reset();
    database.Start();
    return id;
}

// Another server presumes the run lost; the first server starts again on its address, and the
// real end stands.
TEST_F(RunOutcome, AnOutcomeOnlyInTheJournalLandsWhenItsServerStartsAgain) {
    std::optional<TServerProcess> first(std::in_place, 1);
    const int port = first->Port();
    // Started before the first one ends, so that it does not take up the first one's journal.
    TServerProcess other(1);
    const int64_t id = EndWithAnOutcomeInTheJournal(first, *database_, *site_, Trace());

    const json presumed = SettleInto(other, id, "failed");
    ASSERT_EQ(presumed["reason"], "server lost during the run") << presumed.dump();
    TServerProcess again(1, {}, port);
    const json run = SettleInto(again, id, "succeeded");
    EXPECT_EQ(run["state"], "succeeded") << run.dump();
    EXPECT_EQ(run["exitStatus"], 0);
    EXPECT_EQ(run["resultCode"], "0");
    const std::string reason = run["reason"].is_string() ? run["reason"].get<std::string>() : "";
    EXPECT_EQ(reason, "server lost during the run (presumed at " +
                          presumed["ended"].get<std::string>() +
                          "), until its own server reported the end");
    EXPECT_EQ(CountLines(Trace()), (std::map<std::string, int>{{"once", 1}}));
    EXPECT_FALSE(AnyJournalHoldsAnOutcome(RunStoreOf(*site_)));
}

// A server of the installation started on another address stores the journal that an ended
// server left.
TEST_F(RunOutcome, AServerOnAnotherAddressStoresTheJournalAnEndedServerLeft) {
    std::optional<TServerProcess> first(std::in_place, 1);
    const int64_t id = EndWithAnOutcomeInTheJournal(first, *database_, *site_, Trace());
    TServerProcess next(1);
    const json run = SettleInto(next, id, "succeeded");
    EXPECT_EQ(run["state"], "succeeded") << run.dump();
    EXPECT_EQ(run["reason"], nullptr);
    EXPECT_FALSE(AnyJournalHoldsAnOutcome(RunStoreOf(*site_)));
}

// The server stops its own run at a cancel while the repository cannot be reached, and the
// cancel is recorded once the database is back.
TEST_F(RunOutcome, ACancelReachesTheRunWhileTheDatabaseIsAway) {
    TServerProcess server(1);
    const int64_t id = server.Submit(ProbeRun({"trace", "cancelled", Trace(), "10"}));
    server.WaitForState(id, "running");
    database_->Stop();
    httplib::Result cancel = server.Client().Post("/api/runs/" + std::to_string(id) + "/cancel");
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->status, 202) << cancel->body;
    WaitForJournal(RunStoreOf(*site_));
    database_->Start();
    const json run = SettleInto(server, id, "cancelled");
    EXPECT_EQ(run["state"], "cancelled") << run.dump();
    EXPECT_EQ(run["reason"], "cancelled while it ran");
}

} // namespace
