// server_bench: the batch server's overhead per run against `vantrel run` of the same job.
//
// Usage: server_bench [--runs N] [--workers W]   (default 100 runs, W = the number of cores)
//
// On an SQLite installation of its own, with a job that returns at once (NoopS.DLL), it times
// N runs of `vantrel run` one after another as a shell runs them; N runs through the server
// one at a time (submit, then wait for the end), which gives the overhead per run; and N runs
// queued at once and drained by one worker and by W workers. Prints the times; exits with 1 when
// the overhead is 50 ms per run or more, or draining with W workers is slower than the shell.
#include "bench/server/BenchServer.h"
#include "tests/support/SpawnWithOutput.h"

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;
using nlohmann::json;

constexpr double kOverheadLimitMs = 50;

double Seconds(TClock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

const json kParams = {"Q0001", "COMP01", "U01", json::array(), "COMP01", "_bench"};

double ShellRuns(const std::string& dir, int runs) {
    const std::string paramsPath = dir + "/params.json";
    std::ofstream(paramsPath) << kParams.dump();
    const auto start = TClock::now();
    for (int i = 0; i < runs; ++i)
        if (WaitFor(SpawnWithOutput({VANTREL_COMMAND, "run", NOOP_LIBRARY, paramsPath},
                                    dir + "/run.out")) != 0)
            throw std::runtime_error("vantrel run failed");
    return Seconds(TClock::now() - start);
}

double ServerRunsOneAtATime(const std::string& dir, int runs) {
    TBenchServer server(dir, 1);
    const json body = {{"library", "NoopS.DLL"}, {"params", kParams}};
    const auto start = TClock::now();
    for (int i = 0; i < runs; ++i) {
        server.Submit(body);
        server.WaitForIdle();
    }
    return Seconds(TClock::now() - start);
}

double ServerDrain(const std::string& dir, int runs, int workers) {
    TBenchServer server(dir, workers);
    const json body = {{"library", "NoopS.DLL"}, {"params", kParams}};
    const auto start = TClock::now();
    for (int i = 0; i < runs; ++i)
        server.Submit(body);
    server.WaitForIdle();
    return Seconds(TClock::now() - start);
}

// Prints the times; 1 when the overhead or the draining is over its limit.
int Measure(const std::string& dir, int runs, int workers) {
    MakeBenchInstallation(dir);
    const double shell = ShellRuns(dir, runs);
    const double oneAtATime = ServerRunsOneAtATime(dir, runs);
    const double drainOne = ServerDrain(dir, runs, 1);
    const double drainAll = ServerDrain(dir, runs, workers);
    const double overheadMs = (oneAtATime - shell) / runs * 1000;
    std::printf("%d runs of a job that returns at once\n", runs);
    std::printf("  vantrel run, one after another:        %8.3f s  %7.2f ms/run\n", shell,
                shell / runs * 1000);
    std::printf("  server, submit and wait, one at a time: %8.3f s  %7.2f ms/run\n", oneAtATime,
                oneAtATime / runs * 1000);
    std::printf("  server overhead per run:                          %7.2f ms (limit %.0f)\n",
                overheadMs, kOverheadLimitMs);
    std::printf("  server, %d queued, 1 worker:          %8.3f s\n", runs, drainOne);
    std::printf("  server, %d queued, %d workers:        %8.3f s\n", runs, workers, drainAll);
    return overheadMs >= kOverheadLimitMs || drainAll > shell ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) try {
    CLI::App app{"Times the batch server's overhead per run"};
    app.name("server_bench");
    int runs = 100;
    int workers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    app.add_option("--runs", runs, "runs of each kind")->check(CLI::Range(1, 900));
    app.add_option("--workers", workers, "workers of the draining server")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    return RunInTemporaryDirectory(
        "server_bench", [&](const std::string& dir) { return Measure(dir, runs, workers); });
} catch (const std::exception& e) {
    // Standard error is the last place to report to.
    (void)std::fprintf(stderr, "server_bench: %s\n", e.what());
    return 2;
}
