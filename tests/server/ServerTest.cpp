// The batch server end to end: a real `vantrel serve`, real HTTP over loopback, runs in real
// child processes, on SQLite files and on the test command's PostgreSQL server.
#include "appserver/console/ConsoleFiles.h"
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>
#include <thread>

namespace {

using nlohmann::json;

// Each test gets a new site and runs once per engine. The servers are left to the test bodies,
// which need different numbers of workers; as locals of the body they are gone before the fixture
// destroys the site.
class BatchServer : public testing::TestWithParam<TInstallEngine> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_ENGINE(GetParam());
        // The sample plan is there for the planning run; the probe runs do not use it.
        site_ = std::make_unique<TBatchSite>(
            GetParam(), [](TInstallationSettings& settings) { settings.SamplePlan = true; });
        // Lost runs of PostgreSQL servers are found within seconds.
        ConfigureServer(*site_, "LostAfter=2\r\n");
    }

    // A pointer, because the site can be built only in SetUp, after the check for the engine.
    std::unique_ptr<TBatchSite> site_;
};

// Replaces the index at the end of a test's name with the engine's name. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ.
std::string CaseName(const testing::TestParamInfo<TInstallEngine>& info) {
    return EngineName(info.param);
}

// A file that does not exist gives an empty list, so a trace nobody wrote shows up as a wrong
// count.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Follows one run through everything the server reports of it: state, result, progress, the rows
// in the database, and the log page with its headers and images.
TEST_P(BatchServer, RunsThePlanningSummaryWithItsResultProgressAndLog) {
    TServerProcess server;
    const json run = server.WaitForEnd(server.Submit(PlanningRun()));
    EXPECT_EQ(run["state"], "succeeded") << run.dump();
    EXPECT_EQ(run["exitStatus"], 0);
    EXPECT_EQ(run["queueId"], "Q0001");
    EXPECT_NE(run["resultMessage"].get<std::string>().find("Commits: "), std::string::npos);
    EXPECT_FALSE(run["progress"]["label"].get<std::string>().empty()) << run.dump();
    // A finished run has to show a full bar, not the last step that happened to be reported.
    EXPECT_EQ(run["progress"]["position"], run["progress"]["max"]);
    // Looks into the database itself, so a run that merely reports success without leaving rows
    // there fails.
    EXPECT_FALSE(site_->Column("SELECT COUNT(*) FROM COMP01..MRPXA").at(0) == "0");

    httplib::Result log = server.Client().Get("/api/runs/" + run["id"].dump() + "/log");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->status, 200);
    // The page is served in the charset it is written in, so the header has to name GBK and not
    // the UTF-8 usual for web pages.
    EXPECT_EQ(log->get_header_value("Content-Type"), "text/html; charset=GBK");
    EXPECT_NE(log->body.find("<HTML>"), std::string::npos);
    // Shown in the console's frame, the page runs nothing and is never sniffed as another type.
    EXPECT_NE(log->get_header_value("Content-Security-Policy").find("sandbox"), std::string::npos);
    EXPECT_NE(log->get_header_value("Content-Security-Policy").find("frame-ancestors 'self'"),
              std::string::npos);
    EXPECT_EQ(log->get_header_value("X-Content-Type-Options"), "nosniff");
    // The page's images, beside it, as the console holds them.
    for (const char* image : {"rightbg.gif", "logos64.gif"}) {
        httplib::Result picture =
            server.Client().Get("/api/runs/" + run["id"].dump() + "/" + image);
        ASSERT_TRUE(picture);
        // Which images the console holds is asked of the console itself; one it does not hold has
        // to be answered 404.
        EXPECT_EQ(picture->status, FindConsoleFile(image) != nullptr ? 200 : 404) << image;
    }
}

// Each run appends its own number to one file, so the file tells how often each ran. A run
// executed twice gives a 21st line, a lost one leaves 19, and one of each gives 20 lines but only
// 19 different ones.
TEST_P(BatchServer, TwentyRunsFromFourClientsEachRunOnce) {
    TServerProcess server(4);
    const std::string trace = site_->Path("trace.txt");
    std::vector<std::thread> clients;
    std::mutex mutex;
    std::vector<int64_t> ids;
    for (int c = 0; c < 4; ++c)
        clients.emplace_back([&, c] {
            for (int r = 0; r < 5; ++r) {
                // Client c sends the numbers from c * 5 on: client 2's third run writes 12, and
                // together the four cover 0 to 19. The lock is taken after the submission, so the
                // submissions themselves can overlap.
                int64_t id = server.Submit(ProbeRun({"append", std::to_string(c * 5 + r), trace}));
                std::lock_guard lock(mutex);
                ids.push_back(id);
            }
        });
    // All threads have to end before ids is read below without the lock.
    for (std::thread& client : clients)
        client.join();
    for (int64_t id : ids)
        EXPECT_EQ(server.WaitForEnd(id)["state"], "succeeded");
    // Read only after every run has ended, when no more lines can come.
    std::vector<std::string> lines = Lines(trace);
    EXPECT_EQ(lines.size(), 20u);
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), 20u);
    httplib::Result listed = server.Client().Get("/api/runs?state=succeeded");
    ASSERT_TRUE(listed);
    EXPECT_EQ(json::parse(listed->body)["runs"].size(), 20u);
    // The empty token sends none: the metrics are answered without signing in, unlike /api/runs.
    httplib::Result metrics = server.Client("").Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_NE(
        metrics->body.find("vantrel_runs{library=\"ServerProbeS.DLL\",state=\"succeeded\"} 20"),
        std::string::npos)
        << metrics->body;
    // The probe library reports "Commits: 2 Records" for each run, so 20 runs add up to 40.
    EXPECT_NE(metrics->body.find("vantrel_commits_total 40"), std::string::npos);
}

// The library aborts inside the run's own process, so the server sees a child ended by a signal:
// 128 + 6 = 134 for SIGABRT. The second run shows that it still takes and finishes work.
TEST_P(BatchServer, ACrashingLibraryFailsItsRunAndTheServerGoesOn) {
    TServerProcess server;
    const json crashed = server.WaitForEnd(server.Submit(ProbeRun({"abort"})));
    EXPECT_EQ(crashed["state"], "failed");
    EXPECT_EQ(crashed["exitStatus"], 128 + SIGABRT);
    EXPECT_NE(crashed["reason"].get<std::string>().find("SIGABRT"), std::string::npos);
    EXPECT_EQ(server.WaitForEnd(server.Submit(ProbeRun({"return"})))["state"], "succeeded");
}

TEST_P(BatchServer, CancelStopsARunningRunAndDropsAQueuedOne) {
    // One worker, so the second run has to wait in the queue while the first one sleeps.
    TServerProcess server(1);
    const int64_t running = server.Submit(ProbeRun({"sleep", "10"}));
    const int64_t queued = server.Submit(ProbeRun({"return"}));
    server.WaitForState(running, "running");
    // The queued run is cancelled first. The other way round, the end of the running one would
    // free the worker, which could start the queued run before its cancel arrived.
    for (int64_t id : {queued, running}) {
        httplib::Result cancel =
            server.Client().Post("/api/runs/" + std::to_string(id) + "/cancel");
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->status, 202);
    }
    EXPECT_EQ(server.WaitForEnd(running)["state"], "cancelled");
    EXPECT_EQ(server.WaitForEnd(queued)["state"], "cancelled");
    // A null start time shows that the run was dropped from the queue and not started and then
    // stopped.
    EXPECT_EQ(server.Run(queued)["started"], nullptr);

    httplib::Result retry = server.Client().Post("/api/runs/" + std::to_string(queued) + "/retry");
    ASSERT_TRUE(retry);
    ASSERT_EQ(retry->status, 202);
    // A retry is a run of its own with a new id, given in the answer; the cancelled run keeps its
    // state.
    EXPECT_EQ(server.WaitForEnd(json::parse(retry->body)["id"])["state"], "succeeded");
}

// On SQLite the server that starts again fails the run at once; on PostgreSQL (where the new
// server listens on another port, and so has another name) when the heartbeat has stopped.
TEST_P(BatchServer, AServerKilledDuringARunFailsItWhenItStartsAgain) {
    // Declared outside the block because the second server is asked for the same run.
    int64_t id = 0;
    {
        TServerProcess server(1);
        id = server.Submit(ProbeRun({"sleep", "2"}));
        server.WaitForState(id, "running");
        // SIGKILL leaves the server no chance to record an end, so the run is still marked as
        // running in the database. Wait then reaps the process and clears pid_, which leaves the
        // destructor nothing to do.
        server.Kill(SIGKILL);
        server.Wait();
    }
    TServerProcess again(1);
    // On PostgreSQL the wait also covers the two seconds of LostAfter that SetUp configured.
    const json run = again.WaitForEnd(id);
    EXPECT_EQ(run["state"], "failed");
    EXPECT_EQ(run["reason"], "server lost during the run");
}

// Two servers with two workers each take runs from one database; the numbered lines of the trace
// show, as with the four clients, that no run was taken twice or left out.
TEST_P(BatchServer, TwoServersOnOnePostgresDatabaseRunEachRunOnce) {
    if (GetParam() != TInstallEngine::Postgres)
        GTEST_SKIP() << "on SQLite one server owns the database";
    TServerProcess first(2);
    TServerProcess second(2);
    const std::string trace = site_->Path("trace.txt");
    std::vector<int64_t> ids;
    for (int r = 0; r < 20; ++r)
        ids.push_back(
            (r % 2 ? first : second).Submit(ProbeRun({"append", std::to_string(r), trace})));
    // Half of the runs were submitted to the second server, yet the first can report them all,
    // because both read the same database.
    for (int64_t id : ids)
        EXPECT_EQ(first.WaitForEnd(id)["state"], "succeeded");
    std::vector<std::string> lines = Lines(trace);
    EXPECT_EQ(lines.size(), 20u);
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), 20u);

    // A cancel that reaches either server stops the run wherever it runs.
    const int64_t slow = first.Submit(ProbeRun({"sleep", "10"}));
    const std::string worker = first.WaitForState(slow, "running")["worker"];
    // The worker's name holds its server's port between a colon and a slash. Searching with both
    // keeps port 4000 from matching inside 40001. The cancel then goes to the server that is not
    // running the job.
    const TServerProcess& other =
        worker.find(':' + std::to_string(first.Port()) + "/") != std::string::npos ? second : first;
    httplib::Result cancel = other.Client().Post("/api/runs/" + std::to_string(slow) + "/cancel");
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->status, 202);
    EXPECT_EQ(first.WaitForEnd(slow)["state"], "cancelled");
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchServer,
                         testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         CaseName);

// One site and one server serve all tests of this class, which is enough because they send
// requests that start no run. Keep it so: RefuseUnusableSubmissions expects an empty list of runs,
// whatever ran before it.
class BatchServerRequests : public testing::Test {
protected:
    static void SetUpTestSuite() {
        site_ = new TBatchSite(TInstallEngine::Sqlite);
        // The extra name is for the Host test, which expects it to be accepted beside the loopback
        // names.
        ConfigureServer(*site_, "Hosts=batch.example\r\n");
        server_ = new TServerProcess(1);
    }
    static void TearDownTestSuite() {
        // The server goes first, since it works on the site's files and database.
        delete server_;
        delete site_;
    }
    static TBatchSite* site_;
    static TServerProcess* server_;
};
TBatchSite* BatchServerRequests::site_ = nullptr;
TServerProcess* BatchServerRequests::server_ = nullptr;

// Run 1 does not exist, yet the answer is 401 and not 404: the token is checked before the run is
// looked up, so a stranger does not learn which runs there are.
TEST_F(BatchServerRequests, WithoutTheRightTokenAnswer401) {
    struct TCase {
        const char* Token;
        const char* Method;
        const char* Path;
    };
    const TCase cases[] = {
        {"", "GET", "/api/runs"},
        {"wrong-token", "GET", "/api/runs"},
        {"", "POST", "/api/runs"},
        {"wrong-token", "POST", "/api/runs/1/cancel"},
        {"wrong-token", "GET", "/api/runs/1/log"},
    };
    for (const TCase& c : cases) {
        httplib::Client client = server_->Client(c.Token);
        httplib::Result result = std::string(c.Method) == "GET"
                                     ? client.Get(c.Path)
                                     : client.Post(c.Path, ProbeRun({}).dump(), "application/json");
        ASSERT_TRUE(result) << c.Path;
        EXPECT_EQ(result->status, 401) << c.Method << " " << c.Path << " token " << c.Token;
        // A refusal must not give away the token that would have been right.
        EXPECT_EQ(result->body.find(kTestToken), std::string::npos);
    }
    // The same server answers the right token with 200, so the refusals above are due to the token
    // and not to a broken server.
    httplib::Result allowed = server_->Client().Get("/api/runs");
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 200);
}

TEST_F(BatchServerRequests, RefuseUnusableSubmissions) {
    struct TCase {
        std::string Body;
        int Status;
    };
    // The rows cover library names with a path, a library that is not there, parameters of a wrong
    // shape or absent, a body that is no object or no JSON, and one that is too large: 1 << 20 is
    // 1,048,576 characters for the parameter alone, answered 413 instead of 400.
    const TCase cases[] = {
        {R"({"library": "../planning/Tolvek47S.DLL", "params": []})", 400},
        {R"({"library": "/usr/lib/x86_64-linux-gnu/libc.so.6", "params": []})", 400},
        {R"({"library": "..", "params": []})", 400},
        {R"({"library": "Missing.DLL", "params": []})", 400},
        {R"({"library": "ServerProbeS.DLL", "params": {"a": 1}})", 400},
        {R"({"library": "ServerProbeS.DLL", "params": [{"unknown": 1}]})", 400},
        {R"({"library": "ServerProbeS.DLL"})", 400},
        {R"(["ServerProbeS.DLL"])", 400},
        {"not json", 400},
        {R"({"library": "ServerProbeS.DLL", "params": [")" + std::string(1 << 20, 'x') + "\"]}",
         413},
    };
    for (const TCase& c : cases) {
        httplib::Result result = server_->Client().Post("/api/runs", c.Body, "application/json");
        ASSERT_TRUE(result) << c.Body.substr(0, 80);
        EXPECT_EQ(result->status, c.Status) << c.Body.substr(0, 80);
        // With exceptions turned off, a body that is not JSON parses to a discarded value without
        // an "error" member, so it fails this check instead of throwing.
        EXPECT_TRUE(json::parse(result->body, nullptr, false).contains("error")) << result->body;
    }
    // None of the refused submissions may have left a run behind, and an empty list has to be an
    // empty array, not null.
    httplib::Result listed = server_->Client().Get("/api/runs");
    ASSERT_TRUE(listed);
    EXPECT_EQ(json::parse(listed->body)["runs"], json::array());
}

TEST_F(BatchServerRequests, AnswerUnknownRunsAndPaths) {
    // An unknown run or path is 404, while a filter with an unusable value is 400 and not an empty
    // list.
    const std::pair<const char*, int> cases[] = {
        {"/api/runs/999", 404},        {"/api/runs/999/log", 404}, {"/api/nothing", 404},
        {"/api/runs?state=lost", 400}, {"/api/runs?limit=0", 400},
    };
    for (const auto& [path, status] : cases) {
        httplib::Result result = server_->Client().Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, status) << path;
    }
}

// A page of another site that reaches the server under a name of its own (DNS rebinding)
// sends that name as the Host.
TEST_F(BatchServerRequests, TheHostMustNameTheServer) {
    const std::string port = std::to_string(server_->Port());
    const std::pair<std::string, int> cases[] = {
        {"127.0.0.1:" + port, 200},     {"localhost:" + port, 200},       {"batch.example", 200},
        {"batch.example:" + port, 200}, {"rebound.example:" + port, 421}, {"127.0.0.1:1", 421},
    };
    for (const auto& [host, status] : cases) {
        // Sent as raw bytes, so the Host header holds exactly the text of the row.
        const std::string answer =
            RawExchange(server_->Port(),
                        "GET /metrics HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(StatusOf(answer), status) << host;
    }
}

TEST_F(BatchServerRequests, TheSignInTakesItsTokenFromTheFormBodyAlone) {
    const std::string port = std::to_string(server_->Port());
    // Builds the POST a browser's form would send, with the Origin of the server's own page.
    // Content-Length is counted from the body: 0 for the first call and 27 for "token=" with the
    // 21 characters of the test token.
    auto signIn = [&](const std::string& target, const std::string& body) {
        return RawExchange(server_->Port(),
                           "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                               "\r\nOrigin: http://127.0.0.1:" + port +
                               "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                               "Content-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                               body);
    };
    // A token in the address could end up in logs and browser histories, so even the right one is
    // refused there; the same token in the body is answered with a redirect and a session cookie.
    EXPECT_EQ(StatusOf(signIn(std::string("/signin?token=") + kTestToken, "")), 401);
    const std::string answer = signIn("/signin", std::string("token=") + kTestToken);
    EXPECT_EQ(StatusOf(answer), 303);
    EXPECT_NE(answer.find("Set-Cookie: vantrel_session="), std::string::npos);
    EXPECT_EQ(answer.find("Secure"), std::string::npos) << "plain HTTP has no Secure cookie";
}

TEST(BatchServerStart, RefusesWithoutATokenHashOrASecondServerOnSqlite) {
    TBatchSite site(TInstallEngine::Sqlite);
    // The site has no [Server] section yet, as ConfigureServer is called only further down.
    auto [status, output] = RunServerToEnd({"--listen", "127.0.0.1:0"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("no [Server] TokenHash"), std::string::npos) << output;

    ConfigureServer(site);
    TServerProcess first;
    // Port 0 gives the second server a free port, so the shared SQLite database is what makes it
    // refuse.
    std::tie(status, output) = RunServerToEnd({"--listen", "127.0.0.1:0"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("another batch server already uses"), std::string::npos) << output;
}

} // namespace
