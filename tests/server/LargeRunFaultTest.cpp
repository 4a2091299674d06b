// Runs of the planning summary on a company of about 100,000 plan rows, stopped during step 2
// through the server: by a cancel, and by killing the server. Step 1 has committed;
// nothing of step 2 stays, and no job process goes on without its server.
#include "bench/plan/PlanCompany.h"
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <thread>

namespace {

using nlohmann::json;
using TClock = std::chrono::steady_clock;

// A guard against a test that would never finish; nothing here measures time.
constexpr auto kWaitLimit = std::chrono::seconds(120);

// A summary table and its column that holds the step number; StepRows builds its query from the
// two.
struct TSummaryTable {
    const char* Name;
    const char* StepColumn;
};
const TSummaryTable kSummaryTables[] = {{"MRPXA", "XA010"}, {"MRPXB", "XB002"}, {"MRPXG", "XG019"}};

// The company is costly to build, so the suite makes it once and the tests share it. Each test
// starts from empty summary tables and runs its own server.
class LargeRunFault : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TTempDir;
        TPlanCompanyRequest request;
        request.PlanRows = 100000;
        request.Directory = dir_->Path();
        request.ServicesLibrary = VANTREL_SERVICES_LIBRARY;
        company_ = new TPlanCompany(MakePlanCompany(request));
        ConfigureServer((*dir_ / "server/VantrelS.ini"), *dir_ / "libraries");
    }
    static void TearDownTestSuite() {
        // The company lives in the directory, so it goes first.
        delete company_;
        delete dir_;
    }

    void SetUp() override {
        hive_ = std::make_unique<TScopedEnv>("VANTREL_REGISTRY", company_->HivePath);
        // Without this, rows of an earlier test's run would count in StepRows and could pass for
        // this run's step 1.
        Exec("DELETE FROM MRPXA; DELETE FROM MRPXB; DELETE FROM MRPXG;");
    }

    static void Exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((*dir_ / "data/COMP01.db").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied and the handle closed before the assertion, because a failed
        // ASSERT returns at once.
        std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(message, "");
    }

    // Summary rows of a step, in all three tables.
    static int StepRows(const std::string& step) {
        sqlite3* db = nullptr;
        sqlite3_open((*dir_ / "data/COMP01.db").c_str(), &db);
        int rows = 0;
        for (const TSummaryTable& table : kSummaryTables) {
            const std::string sql = std::string("SELECT COUNT(*) FROM ") + table.Name + " WHERE " +
                                    table.StepColumn + " = '" + step + "'";
            // COUNT(*) yields one row per table, and the callback adds it to the sum. SQLite takes
            // a plain function pointer, so the lambda captures nothing and reaches `rows` through
            // the void pointer.
            sqlite3_exec(
                db, sql.c_str(),
                [](void* total, int, char** values, char**) {
                    *static_cast<int*>(total) +=
                        static_cast<int>(std::strtol(values[0], nullptr, 10));
                    // Any other value would make sqlite3_exec abort.
                    return 0;
                },
                &rows, nullptr);
        }
        sqlite3_close(db);
        return rows;
    }

    static int64_t SubmitPlanning(const TServerProcess& server) {
        std::ifstream in(company_->ParamsPath);
        return server.Submit({{"library", "Tolvek47S.DLL"}, {"params", json::parse(in)}});
    }

    // Waits until the run's progress window shows step 2: step 1 has committed, and step 2
    // writes its rows in one transaction until the run ends.
    static void WaitForStep2(const TServerProcess& server, int64_t id) {
        for (const auto start = TClock::now(); TClock::now() - start < kWaitLimit;) {
            const json run = server.Run(id);
            // A run that has already ended can no longer reach step 2, so this fails at once
            // instead of waiting out the limit.
            ASSERT_TRUE(run["state"] == "queued" || run["state"] == "running") << run.dump();
            if (run["progress"]["label"].get<std::string>().find("STEP2") != std::string::npos)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "run " << id << " never reached step 2";
    }

    // The job processes of this test's libraries still alive.
    static int JobProcesses() {
        // The path lies in this suite's temporary directory, which tells its jobs from other
        // processes on the machine.
        const std::string libraries = (*dir_ / "libraries");
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            // Arguments in cmdline are separated by NUL bytes, so the whole file is read and
            // searched as one string. Entries of /proc that are no process, or whose process has
            // just ended, read as empty and count as zero.
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            const std::string cmdline(std::istreambuf_iterator<char>(in), {});
            count += cmdline.find(libraries) != std::string::npos;
        }
        return count;
    }

    // Polls, since a job process may take a moment to go; false means some were still there after
    // kWaitLimit.
    static bool JobProcessesEnd() {
        for (const auto start = TClock::now(); TClock::now() - start < kWaitLimit;) {
            if (JobProcesses() == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    static TTempDir* dir_;
    static TPlanCompany* company_;
    std::unique_ptr<TScopedEnv> hive_;
};
TTempDir* LargeRunFault::dir_ = nullptr;
TPlanCompany* LargeRunFault::company_ = nullptr;

TEST_F(LargeRunFault, CancelInStep2LeavesStep1AndNothingOfStep2) {
    TServerProcess server(1);
    const int64_t id = SubmitPlanning(server);
    WaitForStep2(server, id);
    httplib::Result cancel = server.Client().Post("/api/runs/" + std::to_string(id) + "/cancel");
    ASSERT_TRUE(cancel);
    // 202 only says the cancel was accepted; the run's end is awaited separately below.
    EXPECT_EQ(cancel->status, 202);
    const json run = server.WaitForEnd(id);
    EXPECT_EQ(run["state"], "cancelled");
    EXPECT_TRUE(JobProcessesEnd());
    // Both counts are needed: rows of step 1 show that its commit outlived the cancel, and none of
    // step 2 that its open transaction was rolled back.
    EXPECT_GT(StepRows("1"), 0);
    EXPECT_EQ(StepRows("2"), 0);
}

TEST_F(LargeRunFault, AServerKilledInStep2FailsTheRunAndLeavesNothingOfStep2) {
    // Declared outside the block because the second server is asked about the same run.
    int64_t id = 0;
    {
        TServerProcess server(1);
        id = SubmitPlanning(server);
        WaitForStep2(server, id);
        // SIGKILL cannot be caught, so the server has no chance to stop its job or to record the
        // run's end.
        server.Kill(SIGKILL);
        server.Wait();
    }
    // Checked before another server starts, so the job's end cannot be the second server's doing.
    EXPECT_TRUE(JobProcessesEnd()) << "a job process outlived its server";
    TServerProcess again(1);
    // Read once, without waiting: the run left running must already be marked failed when the new
    // server answers.
    const json run = again.Run(id);
    EXPECT_EQ(run["state"], "failed");
    EXPECT_EQ(run["reason"], "server lost during the run");
    EXPECT_GT(StepRows("1"), 0);
    EXPECT_EQ(StepRows("2"), 0);
}

} // namespace
