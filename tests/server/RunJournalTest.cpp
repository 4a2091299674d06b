// TRunJournal on a real SQLite file of runs: what a journal holds is stored when it is opened
// again (a line cut short by the end of its server skipped), an outcome replaces the
// presumption that its server was lost, and never a known end.
#include "appserver/server/RunJournal.h"
#include "appserver/server/RunRepository.h"
#include "platform/os/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr char kEnded[] = "2004-02-29T12:30:00.000Z";

class RunJournal : public testing::Test {
protected:
    void SetUp() override { repository_.EnsureTable(); }

    // A run that this server's worker claimed.
    int64_t RunningRun() {
        const int64_t id = repository_.Submit("Probe.DLL", "[]", "Q", 10).value();
        EXPECT_EQ(repository_.Claim("here:1/1")->Id, id);
        return id;
    }

    static TRunOutcome Outcome(TRunState state, std::optional<std::string> reason) {
        TRunOutcome outcome;
        outcome.State = state;
        outcome.ExitStatus = state == TRunState::Succeeded ? 0 : 1;
        outcome.Reason = std::move(reason);
        outcome.Ended = kEnded;
        return outcome;
    }

    TTempDir dir_;
    TRunRepository repository_{OpenSqliteRunDatabase(dir_ / "runs.db"), "here:1"};
    const std::string path_ = dir_ / "server/here:1.journal";
};

TEST_F(RunJournal, WhatAServerLeftInItIsStoredWhenItIsOpenedAgain) {
    const int64_t waiting = RunningRun();
    const int64_t stored = RunningRun();
    std::filesystem::create_directories(dir_ / "server");
    // As a server left it: an outcome that waits, one that was stored, and a last line that
    // its end cut short.
    const std::string outcome = R"({"id":ID,"state":"succeeded","resultCode":"0",)"
                                R"("resultMessage":"done","exitStatus":0,"reason":null,)"
                                R"("durationMs":5,"commits":2,"rollbacks":1,"logFile":null,)"
                                R"("ended":"2004-02-29T12:30:00.000Z"})";
    auto line = [&outcome](int64_t id) {
        std::string text = outcome;
        return text.replace(text.find("ID"), 2, std::to_string(id)) + "\n";
    };
    WriteFileBytes(path_, line(waiting) + line(stored) + R"({"id":)" + std::to_string(stored) +
                              R"(,"stored":true})" + "\n" + R"({"id":9,"sta)");

    TRunJournal journal(path_, repository_);
    EXPECT_EQ(journal.Waiting(), 1u);
    EXPECT_EQ(journal.StorePending(), 1);
    const TRunRecord run = repository_.Find(waiting).value();
    EXPECT_EQ(run.State, TRunState::Succeeded);
    EXPECT_EQ(run.ResultMessage, "done");
    EXPECT_EQ(run.Ended, kEnded);
    EXPECT_EQ(repository_.Find(stored)->State, TRunState::Running);
    EXPECT_EQ(ReadFileBytes(path_), "");
}

TEST_F(RunJournal, TheRealEndReplacesAPresumptionAndKeepsIt) {
    struct TCase {
        TRunOutcome Outcome;
        std::string Reason; // after the presumption's text
    };
    const TCase cases[] = {
        {Outcome(TRunState::Succeeded, std::nullopt), ""},
        {Outcome(TRunState::Failed, "the job raised"), "the job raised; "},
    };
    TRunJournal journal(path_, repository_);
    for (const TCase& c : cases) {
        const int64_t id = RunningRun();
        ASSERT_EQ(repository_.FailRunsLeftRunning(), 1);
        const std::string presumedAt = repository_.Find(id)->Ended.value();
        journal.Record(id, c.Outcome);
        const TRunRecord run = repository_.Find(id).value();
        EXPECT_EQ(run.State, c.Outcome.State);
        EXPECT_EQ(run.ExitStatus, c.Outcome.ExitStatus);
        EXPECT_EQ(run.Ended, kEnded);
        EXPECT_EQ(run.Reason, c.Reason + "server lost during the run (presumed at " + presumedAt +
                                  "), until its own server reported the end");
    }
    EXPECT_EQ(journal.Waiting(), 0u);
}

TEST_F(RunJournal, AKnownEndIsNeverReplaced) {
    const int64_t id = RunningRun();
    EXPECT_EQ(repository_.Cancel(id), TRunRepository::TCancel::Requested);
    TRunJournal journal(path_, repository_);
    journal.Record(id, Outcome(TRunState::Cancelled, "cancelled while it ran"));
    journal.Record(id, Outcome(TRunState::Succeeded, std::nullopt));
    EXPECT_EQ(repository_.Find(id)->State, TRunState::Cancelled);
    EXPECT_EQ(journal.Waiting(), 0u);
    EXPECT_EQ(ReadFileBytes(path_), "");
}

TEST_F(RunJournal, OnlyTheJournalsOfEndedServersAreTakenUp) {
    const int64_t id = RunningRun();
    const std::string store = dir_ / "server";
    const std::string next = store + "/there:2.journal"; // the journal of the server that looks
    auto held = std::make_unique<TRunJournal>(path_, repository_);
    EXPECT_THROW(TRunJournal(path_, repository_), EJournalInUse);
    EXPECT_EQ(StoreLeftJournals(store, next, repository_), 0);
    EXPECT_TRUE(std::filesystem::exists(path_));

    // Its server ends with an outcome only in the journal; the next server takes it up.
    held.reset();
    WriteFileBytes(path_, R"({"id":)" + std::to_string(id) +
                              R"(,"state":"succeeded","durationMs":5,"commits":0,)"
                              R"("rollbacks":0,"ended":"2004-02-29T12:30:00.000Z"})"
                              "\n");
    EXPECT_EQ(StoreLeftJournals(store, next, repository_), 1);
    EXPECT_EQ(repository_.Find(id)->State, TRunState::Succeeded);
    EXPECT_FALSE(std::filesystem::exists(path_));
}

} // namespace
