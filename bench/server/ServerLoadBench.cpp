// server_load_bench: the batch server's answer times under load and under hostile clients.
//
// Usage: server_load_bench [--runs 500] [--clients 16] [--requests 200]
//
// On an SQLite installation of its own, with a job that returns at once (NoopS.DLL): RUNS
// runs submitted by CLIENTS clients at once, each run counted once at the end, with the p50
// and p99 of a submission; the p50 and p99 of REQUESTS correct requests (GET /api/runs?limit=1)
// while 200 slow connections (headers never finished) and 200 idle ones are open, and while
// 16 clients send wrong tokens from addresses of their own; and the server's processor time
// of the idle server over runs with 500 KB of parameters each, without streams and while four
// console event streams stay open, 10 s each. Prints the figures; exits with 1 when a run is
// missing or counted twice.
#include "bench/server/BenchServer.h"
#include "tests/server/ServerProcess.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;
using nlohmann::json;

struct TPercentiles {
    double P50 = 0;
    double P99 = 0;
};

TPercentiles Percentiles(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double share) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(share * ms.size()))];
    };
    return {at(0.50), at(0.99)};
}

double Milliseconds(TClock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// Runs submitted by clients at once; false when the runs that ended are not exactly those.
bool Submissions(const TBenchServer& server, int runs, int clients, TPercentiles& times) {
    const json body = {{"library", "NoopS.DLL"}, {"params", {"Q0001", "COMP01"}}};
    std::vector<std::vector<double>> perClient(clients);
    std::vector<std::vector<int64_t>> ids(clients);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            for (int i = c; i < runs; i += clients) {
                const auto start = TClock::now();
                ids[c].push_back(server.Submit(body));
                perClient[c].push_back(Milliseconds(TClock::now() - start));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<double> all;
    std::set<int64_t> distinct;
    for (int c = 0; c < clients; ++c) {
        all.insert(all.end(), perClient[c].begin(), perClient[c].end());
        distinct.insert(ids[c].begin(), ids[c].end());
    }
    times = Percentiles(all);
    server.WaitForIdle();
    return static_cast<int>(distinct.size()) == runs &&
           server.Count(TRunState::Succeeded) == static_cast<size_t>(runs);
}

// The times of correct requests, one after another on one client.
TPercentiles CorrectRequests(const TBenchServer& server, int requests) {
    httplib::Client client = server.Client();
    std::vector<double> ms;
    for (int i = 0; i < requests; ++i) {
        const auto start = TClock::now();
        httplib::Result result = client.Get("/api/runs?limit=1");
        if (!result || result->status != 200)
            throw std::runtime_error("a correct request failed");
        ms.push_back(Milliseconds(TClock::now() - start));
    }
    return Percentiles(ms);
}

// count connections from 127.0.0.first and on, 25 from each, that send the text and stay.
std::vector<int> OpenConnections(int port, int count, int first, const std::string& text) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) {
        fds.push_back(ConnectFrom("127.0.0." + std::to_string(first + i / 25), port));
        if (!text.empty())
            send(fds.back(), text.data(), text.size(), MSG_NOSIGNAL);
    }
    return fds;
}

TPercentiles UnderSlowAndIdlePeers(const TBenchServer& server, int requests) {
    std::vector<int> fds = OpenConnections(server.Port(), 200, 10, "");
    const std::vector<int> slow =
        OpenConnections(server.Port(), 200, 30, "GET /api/runs HTTP/1.1\r\nHost: 127");
    fds.insert(fds.end(), slow.begin(), slow.end());
    const TPercentiles times = CorrectRequests(server, requests);
    for (int fd : fds)
        close(fd);
    return times;
}

TPercentiles UnderWrongTokens(const TBenchServer& server, int requests) {
    std::atomic<bool> stop = false;
    std::vector<std::thread> attackers;
    const std::string request =
        "GET /api/runs HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) +
        "\r\nAuthorization: Bearer wrong\r\nConnection: close\r\n\r\n";
    for (int a = 0; a < 16; ++a)
        attackers.emplace_back([&, a] {
            while (!stop)
                RawExchange(server.Port(), request, "127.0.0." + std::to_string(100 + a));
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const TPercentiles times = CorrectRequests(server, requests);
    stop = true;
    for (std::thread& thread : attackers)
        thread.join();
    return times;
}

// User plus system time of the process, in seconds.
double ProcessorSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long user = 0;
    long long system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoll(field);
        if (i == 15)
            system = std::stoll(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of a core the server takes over 10 s.
double ShareOfACore(const TBenchServer& server) {
    const double before = ProcessorSeconds(server.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(10));
    return (ProcessorSeconds(server.Pid()) - before) / 10;
}

// The share of a core the idle server takes without streams and with four idle ones open.
std::pair<double, double> IdleStreamsShare(const TBenchServer& server) {
    const json body = {{"library", "NoopS.DLL"}, {"params", {"Q0001", std::string(500000, 'p')}}};
    for (int i = 0; i < 100; ++i)
        server.Submit(body);
    server.WaitForIdle();
    const double withoutStreams = ShareOfACore(server);
    const std::string port = std::to_string(server.Port());
    const std::string form = std::string("token=") + kBenchToken;
    const std::string signedIn = RawExchange(
        server.Port(), "POST /signin HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                           "\r\nOrigin: http://127.0.0.1:" + port +
                           "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                           "Content-Length: " +
                           std::to_string(form.size()) + "\r\nConnection: close\r\n\r\n" + form);
    std::smatch cookie;
    if (!std::regex_search(signedIn, cookie, std::regex("vantrel_session=[0-9a-f]+")))
        throw std::runtime_error("cannot sign in");
    const std::vector<int> streams =
        OpenConnections(server.Port(), 4, 1,
                        "GET /console/events HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                            "\r\nCookie: " + cookie[0].str() + "\r\n\r\n");
    std::this_thread::sleep_for(std::chrono::seconds(5)); // each stream's first snapshot
    const double withStreams = ShareOfACore(server);
    for (int fd : streams)
        close(fd);
    return {withoutStreams, withStreams};
}

// Prints the figures; 1 when a run is missing or counted twice.
int Measure(const std::string& dir, int runs, int clients, int requests) {
    MakeBenchInstallation(dir, "QueueLimit=1000\r\n");
    const int workers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const TBenchServer server(dir, workers);
    server.Count(TRunState::Queued); // the token's slow check, once
    TPercentiles submitted;
    const bool exact = Submissions(server, runs, clients, submitted);
    std::printf("%d runs from %d clients: each run once: %s\n", runs, clients,
                exact ? "yes" : "NO");
    std::printf("  submission            p50 %7.2f ms  p99 %7.2f ms\n", submitted.P50,
                submitted.P99);
    const TPercentiles alone = CorrectRequests(server, requests);
    std::printf("%d correct requests\n  alone                 p50 %7.2f ms  p99 %7.2f ms\n",
                requests, alone.P50, alone.P99);
    const TPercentiles peers = UnderSlowAndIdlePeers(server, requests);
    std::printf("  200 slow + 200 idle   p50 %7.2f ms  p99 %7.2f ms\n", peers.P50, peers.P99);
    const TPercentiles wrong = UnderWrongTokens(server, requests);
    std::printf("  16 wrong-token peers  p50 %7.2f ms  p99 %7.2f ms\n", wrong.P50, wrong.P99);
    const auto [without, with] = IdleStreamsShare(server);
    std::printf("idle server over 100 runs of 500 KB parameters, share of a core\n"
                "  no event stream        %6.2f%%\n  4 idle event streams   %6.2f%%\n",
                without * 100, with * 100);
    return exact ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) try {
    CLI::App app{"Times the batch server under load and under hostile clients"};
    app.name("server_load_bench");
    int runs = 500;
    int clients = 16;
    int requests = 200;
    app.add_option("--runs", runs, "runs submitted")->check(CLI::Range(1, 1000));
    app.add_option("--clients", clients, "clients submitting at once")->check(CLI::Range(1, 64));
    app.add_option("--requests", requests, "correct requests timed")->check(CLI::Range(1, 10000));
    CLI11_PARSE(app, argc, argv);

    return RunInTemporaryDirectory("server_load_bench", [&](const std::string& dir) {
        return Measure(dir, runs, clients, requests);
    });
} catch (const std::exception& e) {
    // Standard error is the last place to report to.
    (void)std::fprintf(stderr, "server_load_bench: %s\n", e.what());
    return 2;
}
