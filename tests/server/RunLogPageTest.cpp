// A run's log page is its own: the server keeps a copy of the page its job named, which a later
// run of the same queue id and suffix leaves as it was, and it takes no page that is not a
// regular file of the log directory.
#include "platform/os/Files.h"
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using nlohmann::json;

class RunLogPage : public testing::TestWithParam<TInstallEngine> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_ENGINE(GetParam());
        site_ = std::make_unique<TBatchSite>(
            GetParam(), [](TInstallationSettings& settings) { settings.SamplePlan = true; });
        ConfigureServer(*site_);
    }

    std::string LogDirectory() const {
        return IncludeTrailingPathDelimiter(site_->Made().LogDirectory);
    }

    std::unique_ptr<TBatchSite> site_;
};

// The log route's answer for a run: status and body.
std::pair<int, std::string> LogOf(const TServerProcess& server, int64_t id) {
    httplib::Result log = server.Client().Get("/api/runs/" + std::to_string(id) + "/log");
    if (!log)
        throw std::runtime_error("no answer for the log of run " + std::to_string(id));
    return {log->status, log->body};
}

TEST_P(RunLogPage, ARetryLeavesTheFirstRunsPageAsItWas) {
    TServerProcess server;
    const json first = server.WaitForEnd(server.Submit(PlanningRun()));
    ASSERT_EQ(first["state"], "succeeded") << first.dump();
    // The planning run's queue id and log suffix name its page.
    const std::string page = LogDirectory() + "Q0001_srv.htm";
    const std::string written = ReadFileBytes(page);
    const auto [status, served] = LogOf(server, first["id"]);
    ASSERT_EQ(status, 200) << served;
    EXPECT_EQ(served, written);

    // What happens to the page in the log directory afterwards is not the run's.
    AppendFileBytes(page, "<!-- changed after the run -->");
    httplib::Result retry =
        server.Client().Post("/api/runs/" + first["id"].dump() + "/retry", "", "application/json");
    ASSERT_TRUE(retry);
    ASSERT_EQ(retry->status, 202) << retry->body;
    const json second = server.WaitForEnd(json::parse(retry->body)["id"].get<int64_t>());
    ASSERT_EQ(second["state"], "succeeded") << second.dump();

    EXPECT_EQ(LogOf(server, first["id"]).second, written);
    EXPECT_EQ(LogOf(server, second["id"]).second, ReadFileBytes(page));
}

struct TPlantedPage {
    const char* Name;
    bool InLogDirectory; // else beside the site's files
    const char* Kind;    // as the probe's "page" takes it
    bool Kept;
};

TEST_P(RunLogPage, OnlyARegularFileOfTheLogDirectoryIsKept) {
    const std::string secret = site_->Path("secret.txt");
    WriteFileBytes(secret, "not a page of any run");
    std::filesystem::create_directories(LogDirectory());
    const TPlantedPage cases[] = {
        {"a page the job wrote", true, "file", true},
        {"a symbolic link", true, "symlink", false},
        {"a second name of another file", true, "hardlink", false},
        {"a named pipe", true, "fifo", false},
        {"a page another job put at its name afterwards", true, "replaced", false},
        {"a page outside the log directory", false, "file", false},
    };
    TServerProcess server;
    for (const TPlantedPage& planted : cases) {
        SCOPED_TRACE(planted.Name);
        const std::string path =
            (planted.InLogDirectory ? LogDirectory() : site_->Path("")) + "Planted.htm";
        const std::string content =
            std::string(planted.Kind) == "file" || std::string(planted.Kind) == "replaced"
                ? "<p>page</p>"
                : secret;
        const json run =
            server.WaitForEnd(server.Submit(ProbeRun({"page", path, planted.Kind, content})));
        ASSERT_EQ(run["state"], "succeeded") << run.dump();
        const auto [status, served] = LogOf(server, run["id"]);
        EXPECT_EQ(status, planted.Kept ? 200 : 404) << served;
        if (planted.Kept) {
            EXPECT_EQ(served, content);
        }
        EXPECT_EQ(served.find("not a page"), std::string::npos);
        EXPECT_EQ(
            std::filesystem::exists(RunStoreOf(*site_) + "/logs/" + run["id"].dump() + ".htm"),
            planted.Kept);
        std::filesystem::remove(path);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, RunLogPage,
                         testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const testing::TestParamInfo<TInstallEngine>& info) {
                             return EngineName(info.param);
                         });

} // namespace
