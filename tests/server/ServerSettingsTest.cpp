// The batch server's settings and commands: listen addresses, the [Server] section, refusals
// to start, the queue's limits, `vantrel token` and the demo's server settings.
#include "appserver/server/ServerConfig.h"
#include "appserver/token/ServerToken.h"
#include "platform/os/Files.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/JobProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using nlohmann::json;

// An address is accepted only as a numeric host with a port. IPv6 needs brackets, which the parsed
// host no longer has: "[::1]:9000" gives "::1" and 9000.
TEST(ListenAddress, ParsesAddressAndPortAndKnowsLoopback) {
    struct TCase {
        const char* Text;
        bool Valid;
        const char* Host;
        int Port;
        bool Loopback;
    };
    const TCase cases[] = {
        {"127.0.0.1:8470", true, "127.0.0.1", 8470, true},
        {"127.3.2.1:0", true, "127.3.2.1", 0, true},
        {"[::1]:9000", true, "::1", 9000, true},
        {"0.0.0.0:8470", true, "0.0.0.0", 8470, false},
        {"192.168.1.5:80", true, "192.168.1.5", 80, false},
        {"[::]:80", true, "::", 80, false},
        {"localhost:8470", false, "", 0, false},
        {"127.0.0.1", false, "", 0, false},
        {"127.0.0.1:", false, "", 0, false},
        {"127.0.0.1:65536", false, "", 0, false},
        {"127.0.0.1:-1", false, "", 0, false},
        {":8470", false, "", 0, false},
    };
    for (const TCase& c : cases) {
        std::optional<TListenAddress> address = ParseListenAddress(c.Text);
        // The assertion ends the test on a wrong verdict, so below it an empty address means a row
        // that was rightly refused and has no parts to compare.
        ASSERT_EQ(address.has_value(), c.Valid) << c.Text;
        if (!address)
            continue;
        EXPECT_EQ(address->Host, c.Host) << c.Text;
        EXPECT_EQ(address->Port, c.Port) << c.Text;
        EXPECT_EQ(IsLoopbackAddress(address->Host), c.Loopback) << c.Text;
    }
}

// The first row sets every value that is checked below; each of the others has one thing that
// makes the section unusable, and the text the error must contain.
TEST(ServerSection, ReadsItsSettingsAndRefusesUnusableOnes) {
    struct TCase {
        const char* Lines;
        const char* Error; // "" when the section is usable
    };
    const TCase cases[] = {
        {"TokenHash=h\r\nWorkers=3\r\nRunTimeout=30\r\nLostAfter=5\r\nQueueLimit=7\r\n"
         "Listen=127.0.0.2:99\r\nLibraries=/libs\r\n",
         ""},
        {"Workers=3\r\n", "no [Server] TokenHash"},
        {"TokenHash=h\r\nWorkers=0\r\n", "Workers=0 is not a whole number of at least 1"},
        {"TokenHash=h\r\nRunTimeout=ten\r\n", "RunTimeout=ten is not a whole number"},
        {"TokenHash=h\r\nListen=somewhere\r\n", "Listen=somewhere is not ADDRESS:PORT"},
    };
    TTempDir dir;
    for (const TCase& c : cases) {
        // The log path comes from the section before [Server]; the usable row expects it with a
        // slash added, "/logs" read as "/logs/".
        WriteFileBytes(dir / "VantrelS.ini",
                       "[BATCH Setting]\r\nBATCHPath=/logs\r\n[Server]\r\n" + std::string(c.Lines));
        try {
            // "/default" is the library directory handed in by the caller. The usable row sets
            // Libraries=/libs, and the list expected holds that one alone.
            TServerConfig config = ReadServerConfig(dir / "VantrelS.ini", {"/default"});
            // Reached only when reading succeeded, so a row that should have been refused fails
            // here.
            EXPECT_STREQ(c.Error, "") << c.Lines;
            EXPECT_EQ(config.Workers, 3);
            EXPECT_EQ(config.RunTimeout.count(), 30);
            EXPECT_EQ(config.LostAfter.count(), 5);
            EXPECT_EQ(config.QueueLimit, 7);
            EXPECT_EQ(config.Listen.Host, "127.0.0.2");
            EXPECT_EQ(config.LibraryDirs, std::vector<std::string>{"/libs"});
            EXPECT_EQ(config.LogDirectory, "/logs/");
        } catch (const std::runtime_error& e) {
            // Searching for an empty text always succeeds, so this check alone would let the
            // usable row throw unnoticed; the one after it catches that.
            EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos)
                << c.Lines << ": " << e.what();
            EXPECT_STRNE(c.Error, "") << e.what();
        }
    }
}

// The address stands in the configuration file and no argument repeats it, so the server has to
// end with status 2. RunServerToEnd has no time limit: a server that did start would hang the
// test.
TEST(ServerStart, RefusesToListenBeyondLoopbackUnlessToldOnTheCommandLine) {
    TBatchSite site(TInstallEngine::Sqlite);
    ConfigureServer(site, "Listen=0.0.0.0:0\r\n");
    auto [status, output] = RunServerToEnd({});
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("refusing to listen on 0.0.0.0"), std::string::npos) << output;
}

// One server per address: a second one on a port in use stops at the start and says where.
TEST(ServerStart, RefusesAPortInUseAndAMalformedTokenHash) {
    TBatchSite site(TInstallEngine::Sqlite);
    ConfigureServer(site);
    TServerProcess first;
    const std::string address = "127.0.0.1:" + std::to_string(first.Port());
    // Both servers also share one SQLite database, which is a ground for refusal with a message of
    // its own; the text expected here shows that the port in use is reported first.
    auto [status, output] = RunServerToEnd({"--listen", address});
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("cannot listen on " + address + ": Address already in use"),
              std::string::npos)
        << output;
    EXPECT_EQ(first.Client().Get("/api/runs")->status, 200) << "the first server still serves";

    // A server is not told its site by an argument but finds it through the process's environment,
    // so the message expected below depends on this newer site being the one in force.
    TBatchSite broken(TInstallEngine::Sqlite);
    // Written by hand because ConfigureServer would put in a valid hash; this one starts like an
    // Argon2id string and breaks off.
    std::ofstream(broken.Made().IniFileName, std::ios::app | std::ios::binary)
        << "\r\n[Server]\r\nTokenHash=$argon2id$v=19$m=65536,t=2,p=1$cut-short\r\n";
    std::tie(status, output) = RunServerToEnd({"--listen", "127.0.0.1:0"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("[Server] TokenHash is not a token hash"), std::string::npos) << output;
}

// With one worker and a queue of two, the first run occupies the worker, the next two fill the
// queue and the fourth is answered 429.
TEST(ServerLimits, ATimeLimitFailsTheRunAndAFullQueueAnswers429) {
    TBatchSite site(TInstallEngine::Sqlite);
    ConfigureServer(site, "RunTimeout=1\r\nQueueLimit=2\r\n");
    TServerProcess server(1);
    const int64_t slow = server.Submit(ProbeRun({"sleep", "10"}));
    // Until the first run has left the queue it could take one of the two places itself, and the
    // third submission would be refused instead of the fourth.
    server.WaitForState(slow, "running");
    const int64_t queued[] = {server.Submit(ProbeRun({"return"})),
                              server.Submit(ProbeRun({"return"}))};
    httplib::Result full =
        server.Client().Post("/api/runs", ProbeRun({"return"}).dump(), "application/json");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->status, 429);

    // The run would sleep ten seconds, but RunTimeout=1 ends it after one. That frees the only
    // worker, so the two queued runs can then succeed.
    const json timedOut = server.WaitForEnd(slow);
    EXPECT_EQ(timedOut["state"], "failed");
    EXPECT_EQ(timedOut["reason"], "the run exceeded its time limit of 1 s");
    for (int64_t id : queued)
        EXPECT_EQ(server.WaitForEnd(id)["state"], "succeeded");
}

TEST(TokenCommand, PrintsAHashThatAcceptsTheTokenAlone) {
    TJobExit result = RunJob({VANTREL_COMMAND, "token"}, "secret-token\n");
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // rfind from position 0 can match only at the very start, which makes this a test for the
    // prefix.
    ASSERT_EQ(result.Out.rfind("TokenHash=", 0), 0u) << result.Out;
    std::string hash = result.Out.substr(std::string("TokenHash=").size());
    hash.pop_back(); // the line end
    // One check object answers all four questions. The last repeats the first, so a refusal in
    // between must not keep the right token out; the second shows that a trailing blank counts.
    TTokenCheck check(hash);
    EXPECT_TRUE(check.Check("secret-token", "127.0.0.1").Accepted());
    EXPECT_FALSE(check.Check("secret-token ", "127.0.0.1").Accepted());
    EXPECT_FALSE(check.Check("", "127.0.0.1").Accepted());
    EXPECT_TRUE(check.Check("secret-token", "127.0.0.1").Accepted());
    // Without any input there is no token to hash, and the command ends with status 2.
    EXPECT_EQ(RunJob({VANTREL_COMMAND, "token"}, "").ExitCode, 2);
}

// `vantrel demo`, then the server on the demo installation as the demo says to start it, with
// the token it wrote: a run of the planning summary, its result and its log.
TEST(DemoServer, RunsThePlanningSummaryOnTheDemoInstallation) {
    TTempDir dir;
    TJobExit demo = RunJob({VANTREL_COMMAND, "demo", dir / "demo"});
    ASSERT_EQ(demo.ExitCode, 0) << demo.Err;
    EXPECT_NE(demo.Out.find("vantrel serve"), std::string::npos) << demo.Out;
    const std::string tokenFile = dir / "demo/server/token";
    struct stat info {};
    ASSERT_EQ(stat(tokenFile.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: the owner alone may
    // read and write the token.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    std::string token = ReadFileBytes(tokenFile);
    token.pop_back();

    // Has to be set before the server starts, since the child finds its installation through it.
    // Declared first, it also outlives the server.
    TScopedEnv hive("VANTREL_REGISTRY", dir / "demo/system.reg");
    TServerProcess server;
    EXPECT_EQ(server.Client().Get("/api/runs")->status, 401) << "the test token is not the demo's";
    httplib::Client client = server.Client(token);
    // Differs from PlanningRun() in the third parameter, "DEMO" instead of "U01".
    const json planning = json::parse(R"({"library": "Tolvek47S.DLL", "params": ["Q0001",
        "COMP01", "DEMO", ["", "MRP0401", "0", null, null, ["\u0004", "20040101", "20040331"],
        ["\u0004", "200401", "200403"], "1", "1", null, "3", "Y", ""], "COMP01", "_srv"]})");
    httplib::Result submitted = client.Post("/api/runs", planning.dump(), "application/json");
    ASSERT_TRUE(submitted);
    ASSERT_EQ(submitted->status, 202) << submitted->body;
    const std::string id = json::parse(submitted->body)["id"].dump();
    json run;
    // Run and WaitForEnd use the test token, which this server refuses, so the test polls with the
    // demo's client. 6000 looks at 20 ms come to about the same 120 s limit; a run still
    // unfinished then fails the check of its state.
    for (int i = 0; i < 6000; ++i) {
        run = json::parse(client.Get("/api/runs/" + id)->body);
        if (run["state"] != "queued" && run["state"] != "running")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(run["state"], "succeeded") << run.dump();
    EXPECT_NE(run["resultMessage"].get<std::string>().find("RollBacks: 0 Records"),
              std::string::npos);
    httplib::Result log = client.Get("/api/runs/" + id + "/log");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->status, 200);
    EXPECT_NE(log->body.find("<HTML>"), std::string::npos);
}

} // namespace
