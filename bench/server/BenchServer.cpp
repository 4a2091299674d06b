// TBenchServer: a `vantrel serve` of a benchmark on an SQLite installation of its own.
#include "bench/server/BenchServer.h"

#include "appserver/token/ServerToken.h"
#include "examples/Installation.h"
#include "tests/support/SpawnWithOutput.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;
using nlohmann::json;

constexpr auto kWaitLimit = std::chrono::minutes(10);
constexpr auto kPoll = std::chrono::milliseconds(1);

} // namespace

int RunInTemporaryDirectory(const char* program,
                            const std::function<int(const std::string&)>& body) {
    char pattern[] = "/tmp/vantrel-bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        // Standard error is the last place to report to.
        (void)std::fprintf(stderr, "%s: cannot make a temporary directory\n", program);
        return 2;
    }
    int status = 2;
    try {
        status = body(pattern);
    } catch (const std::exception& e) {
        (void)std::fprintf(stderr, "%s: %s\n", program, e.what());
    }
    std::filesystem::remove_all(pattern);
    return status;
}

int WaitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string MakeBenchInstallation(const std::string& dir, const std::string& extraLines) {
    TInstallationSettings settings;
    settings.Directory = dir;
    settings.SamplePlan = false;
    const TInstallation made = MakeInstallation(settings);
    setenv("VANTREL_REGISTRY", made.HivePath.c_str(), 1);
    std::ofstream(made.IniFileName, std::ios::app | std::ios::binary)
        << "\r\n[Server]\r\nTokenHash=" << HashToken(kBenchToken)
        << "\r\nLibraries=" << std::filesystem::path(NOOP_LIBRARY).parent_path().string() << "\r\n"
        << extraLines;
    return made.IniFileName;
}

// Each server writes a file of its own, so that no earlier server's port is read.
TBenchServer::TBenchServer(const std::string& dir, int workers)
    : output_(dir + "/serve-" + std::to_string(++started_) + ".out") {
    pid_ = SpawnWithOutput(
        {VANTREL_COMMAND, "serve", "--listen", "127.0.0.1:0", "--workers", std::to_string(workers)},
        output_);
    static const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    for (const auto start = TClock::now(); TClock::now() - start < kWaitLimit;) {
        std::ifstream in(output_);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        std::smatch match;
        if (std::regex_search(text, match, listening)) {
            port_ = std::stoi(match[1].str());
            return;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_)
            throw std::runtime_error("the server did not start: " + text);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the server did not start in time");
}

TBenchServer::~TBenchServer() {
    kill(pid_, SIGTERM);
    WaitFor(pid_);
}

httplib::Client TBenchServer::Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_bearer_token_auth(kBenchToken);
    return client;
}

int64_t TBenchServer::Submit(const json& body) const {
    httplib::Result result = Client().Post("/api/runs", body.dump(), "application/json");
    if (!result || result->status != 202)
        throw std::runtime_error("submit failed: " + (result ? result->body : "no answer"));
    return json::parse(result->body)["id"].get<int64_t>();
}

void TBenchServer::WaitForIdle() const {
    for (const auto start = TClock::now(); TClock::now() - start < kWaitLimit;) {
        if (Count(TRunState::Queued) == 0 && Count(TRunState::Running) == 0)
            return;
        std::this_thread::sleep_for(kPoll);
    }
    throw std::runtime_error("the runs did not end in time");
}

size_t TBenchServer::Count(TRunState state) const {
    httplib::Result result =
        Client().Get(std::string("/api/runs?limit=1000&state=") + RunStateText(state));
    if (!result || result->status != 200)
        throw std::runtime_error("cannot list the runs");
    return json::parse(result->body)["runs"].size();
}
