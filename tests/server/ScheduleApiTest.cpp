// The schedules of a real `vantrel serve` over its API: made, refused field by field, fired by
// their expressions and by hand, changed and deleted; and two servers on one PostgreSQL queue
// that make one run a firing. Expressions carry seconds ([Server] ScheduleSeconds=1).
#include "appserver/server/RunRepository.h"
#include "tests/server/ServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using nlohmann::json;

// Drives a server process over HTTP and checks what it answers and what it leaves in the database.
// Every test gets its own site in SetUp, which has to be configured before the test starts a
// TServerProcess on it. Schedule gives a valid body that the tests vary, Send carries it to the
// API, and FirstFiredRun polls until the server's own clock has fired the schedule. The tests
// therefore wait in real time, and their pauses are tied to the one-second expressions and to the
// five-second grace set in SetUp.
json Schedule(const std::string& name, const std::string& cron) {
    return {{"name", name},
            {"library", "ServerProbeS.DLL"},
            {"params", json::array({"return", "now"})},
            {"cron", cron},
            {"timeZone", "America/New_York"},
            {"overlap", "queue"}};
}

// Gives the status and the parsed body. A null body goes out as empty text, and a method other
// than POST, PATCH or DELETE is sent as GET. With no answer at all the status is 0, which matches
// no expected status, so the caller's own check fails.
std::pair<int, json> Send(const TServerProcess& server, const std::string& method,
                          const std::string& path, const json& body = json()) {
    httplib::Client client = server.Client();
    const std::string text = body.is_null() ? "" : body.dump();
    httplib::Result result = method == "POST"     ? client.Post(path, text, "application/json")
                             : method == "PATCH"  ? client.Patch(path, text, "application/json")
                             : method == "DELETE" ? client.Delete(path)
                                                  : client.Get(path);
    if (!result)
        return {0, json()};
    // Parsing with exceptions off turns a body that is not JSON into a discarded value, so the
    // caller can still check the status.
    return {result->status, json::parse(result->body, nullptr, false)};
}

// Waits, twenty seconds at most, until the schedule shows a run of one of its firings.
json FirstFiredRun(const TServerProcess& server, int64_t id) {
    // 200 polls with 100 ms between them make up the twenty seconds.
    for (int i = 0; i < 200; ++i) {
        const json schedule = Send(server, "GET", "/api/schedules/" + std::to_string(id)).second;
        if (!schedule["lastRuns"].empty())
            return schedule["lastRuns"][0];
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Null tells the caller that no firing made a run in time; callers check for it before they
    // use the run's id.
    return json();
}

class ScheduleApi : public testing::TestWithParam<TInstallEngine> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_ENGINE(GetParam());
        site_ = std::make_unique<TBatchSite>(GetParam());
        // Without ScheduleSeconds the six-field expressions used here would not fit. FiringGrace
        // has to stay below the seven seconds for which the missed-firings test leaves the
        // schedule without a server.
        ConfigureServer(*site_, "ScheduleSeconds=1\r\nFiringGrace=5\r\n");
    }
    // Servers are locals of the test bodies, so they are destroyed before the site they work on.
    std::unique_ptr<TBatchSite> site_;
};

TEST_P(ScheduleApi, RefusesBadFieldsNamingThem) {
    TServerProcess server(1);
    // Each case holds the fields to put over a valid body and a part of the error expected for
    // them. The limits are met closely: second 61 is outside 0-59, a name of 256 characters is one
    // past 255, and 30 February never comes.
    const std::pair<json, std::string> cases[] = {
        {{{"cron", "61 * * * * *"}}, "\"cron\": the seconds field's \"61\" is outside 0-59"},
        {{{"cron", "* * * *"}}, "\"cron\": a cron expression has 6 fields"},
        {{{"cron", "0 0 0 30 2 *"}}, "\"cron\": the expression selects no time"},
        {{{"timeZone", "Mars/Olympus_Mons"}}, "\"timeZone\": the time zone \"Mars/Olympus_Mons\""},
        {{{"missed", "sometimes"}}, "\"missed\" must be \"skip\" or \"once\""},
        {{{"overlap", true}}, "\"overlap\" must be \"skip\" or \"queue\""},
        {{{"enabled", "yes"}}, "\"enabled\" must be true or false"},
        {{{"name", ""}}, "\"name\" must be a text that is not empty"},
        {{{"name", std::string(256, 'n')}}, "\"name\" is longer than 255 characters"},
        {{{"library", "../ServerProbeS.DLL"}}, "\"library\" must be a file name"},
        {{{"colour", "blue"}}, "\"colour\" is no field of a schedule"},
    };
    for (const auto& [change, message] : cases) {
        // The body is valid until the change is merged in, so the refusal can only come from the
        // changed field. The merge replaces a field that is there and adds one that is not, such
        // as "colour".
        json body = Schedule("refused", "* * * * * *");
        body.update(change);
        const auto [status, reply] = Send(server, "POST", "/api/schedules", body);
        EXPECT_EQ(status, 400) << change;
        EXPECT_NE(reply.value("error", "").find(message), std::string::npos) << reply;
    }
    // A refused schedule must not be stored either; with this expression it would fire every
    // second.
    EXPECT_EQ(Send(server, "GET", "/api/schedules").second["schedules"], json::array());
}

TEST_P(ScheduleApi, FiresChangesAndDeletesASchedule) {
    TServerProcess server(2);
    const auto [status, made] =
        Send(server, "POST", "/api/schedules", Schedule("nightly", "*/2 * * * * *"));
    ASSERT_EQ(status, 201) << made;
    const int64_t id = made["id"];
    ASSERT_EQ(made["nextFirings"].size(), 5u);
    // New York keeps -05:00 in winter; the expression fires on even seconds.
    const std::string next = made["nextFirings"][0];
    EXPECT_EQ(next.substr(next.size() - 6), "-05:00") << next;
    // In a time such as 2027-01-15T03:00:04-05:00, characters 17 and 18 are the seconds, here 04.
    EXPECT_EQ(std::stoi(next.substr(17, 2)) % 2, 0) << next;
    // The expression differs and only the name is the same, so the conflict is about the name.
    EXPECT_EQ(Send(server, "POST", "/api/schedules", Schedule("nightly", "* * * * * *")).first,
              409);

    const json fired = FirstFiredRun(server, id);
    ASSERT_FALSE(fired.is_null()) << "no run of the schedule within 20 s";
    const json run = server.WaitForEnd(fired["id"]);
    EXPECT_EQ(run["state"], "succeeded");
    EXPECT_EQ(run["scheduleId"], id);
    EXPECT_TRUE(run["firingTime"].is_string());

    // Once disabled, the schedule has no next firings and makes no more runs of its own, which
    // leaves the firing by hand as the only one to come.
    const auto [changedStatus, changed] =
        Send(server, "PATCH", "/api/schedules/" + std::to_string(id), {{"enabled", false}});
    EXPECT_EQ(changedStatus, 200) << changed;
    EXPECT_EQ(changed["enabled"], false);
    EXPECT_EQ(changed["nextFirings"], json::array());
    // A firing by hand takes its second as a firing does: past the last firing's second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));

    // Being disabled stops only the clock's firings; one by hand is still accepted and its run
    // carries the schedule's id.
    const auto [fireStatus, byHand] =
        Send(server, "POST", "/api/schedules/" + std::to_string(id) + "/fire");
    ASSERT_EQ(fireStatus, 202) << byHand;
    EXPECT_EQ(server.WaitForEnd(byHand["id"])["scheduleId"], id);

    httplib::Result metrics = server.Client().Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_NE(metrics->body.find("vantrel_schedules{enabled=\"false\"} 1\n"), std::string::npos)
        << metrics->body;
    // Only the presence of this count and of the lag is checked, since the number of firings
    // depends on how long the steps above took.
    EXPECT_NE(metrics->body.find("vantrel_schedule_firings_total{outcome=\"run\"} "),
              std::string::npos);
    EXPECT_NE(metrics->body.find("vantrel_schedule_lag_seconds_count "), std::string::npos);

    EXPECT_EQ(Send(server, "DELETE", "/api/schedules/" + std::to_string(id)).first, 200);
    EXPECT_EQ(Send(server, "GET", "/api/schedules/" + std::to_string(id)).first, 404);
}

TEST_P(ScheduleApi, TwoServersMakeOneRunAFiring) {
    if (GetParam() != TInstallEngine::Postgres)
        GTEST_SKIP() << "on SQLite one server owns the database";
    {
        // The inner block destroys both servers before the firings are counted.
        TServerProcess first(2);
        TServerProcess second(2);
        ASSERT_EQ(
            Send(first, "POST", "/api/schedules", Schedule("every second", "* * * * * *")).first,
            201);
        // Eight seconds allow about eight firings; the check below asks for five, which leaves
        // room for slow starts.
        std::this_thread::sleep_for(std::chrono::seconds(8));
        // The path names schedule 1, so the schedule made above must be the first that this
        // database stores.
        Send(first, "PATCH", "/api/schedules/1", {{"enabled", false}});
    }
    // Every firing time from the first to the last made one run, none two.
    const std::vector<std::string> counts = site_->Column(
        "SELECT COUNT(*) || ' ' || COUNT(DISTINCT F.FIRINGTIME) || ' ' || (MAX(F.FIRINGTIME) - "
        "MIN(F.FIRINGTIME) + 1) FROM BATCHFIRING F JOIN BATCHRUN R ON R.ID = F.RUNID");
    ASSERT_EQ(counts.size(), 1u);
    const int runs = std::stoi(counts[0]);
    EXPECT_GE(runs, 5) << counts[0];
    // The three numbers are firings with a run, distinct firing times, and the seconds from first
    // to last inclusive. Firings at seconds 100 to 107 give "8 8 8"; a time recorded twice would
    // raise only the first number to 9, and a gap would make the third larger than the second.
    EXPECT_EQ(counts[0],
              std::to_string(runs) + " " + std::to_string(runs) + " " + std::to_string(runs));
}

// A server killed across firing times, started again after them: the firings it missed make
// nothing ("skip") or one run ("once"), counted in the firing that stands for them.
TEST_P(ScheduleApi, FiringsMissedWhileNoServerRanFollowTheirPolicy) {
    // Both rounds share one database and the first round's schedule stays enabled, so the query
    // below picks its rows by the schedule's name.
    for (const char* missed : {"skip", "once"}) {
        const std::string name = std::string("missed ") + missed;
        {
            TServerProcess server(1);
            json schedule = Schedule(name, "* * * * * *");
            schedule["missed"] = missed;
            const auto [status, made] = Send(server, "POST", "/api/schedules", schedule);
            ASSERT_EQ(status, 201) << made;
            // A run before the kill proves that the schedule was already firing, so the pause that
            // follows really interrupts it.
            ASSERT_FALSE(FirstFiredRun(server, made["id"]).is_null());
            server.Kill(SIGKILL);
            server.Wait();
        }
        // Longer than the grace of five seconds: the firings meanwhile were missed.
        std::this_thread::sleep_for(std::chrono::seconds(7));
        {
            TServerProcess again(1);
            // Gives the new server time to find the missed firings and record them.
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        // Read once the server has gone: on SQLite it owns the runs' file while it runs.
        TRunRepository runs(OpenRunDatabase(), "reader:0");
        std::vector<std::string> outcome;
        // The count is reduced to "several" or "few" because its exact value depends on how long
        // the restart took.
        for (const TRunDatabase::TRow& row : runs.Exec(
                 "SELECT F.OUTCOME || CASE WHEN F.MISSEDCOUNT >= 2 THEN ' several' ELSE ' few' "
                 "END || CASE WHEN F.RUNID IS NULL THEN ' no run' ELSE ' run' END FROM "
                 "BATCHFIRING F JOIN BATCHSCHEDULE S ON S.ID = F.SCHEDULEID WHERE S.NAME = $1 "
                 "AND F.MISSEDCOUNT > 0",
                 {name}))
            outcome.push_back(row.at(0).value_or(""));
        const std::string expected =
            std::string(missed) == "skip" ? "missed several no run" : "run several run";
        // Exactly one row may carry a missed count: one firing stands for the whole gap, however
        // many firings fell into it.
        EXPECT_EQ(outcome, std::vector<std::string>{expected}) << missed;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ScheduleApi,
                         testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const testing::TestParamInfo<TInstallEngine>& info) {
                             // GoogleTest appends this name to each test's name, so it must be
                             // unique for each engine and hold only characters allowed there.
                             return EngineName(info.param);
                         });

} // namespace
