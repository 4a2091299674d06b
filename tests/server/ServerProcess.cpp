// TServerProcess: a `vantrel serve` of one test on a free loopback port, and its HTTP client.
#include "tests/server/ServerProcess.h"

#include "appserver/token/ServerToken.h"
#include "platform/os/Files.h"
#include "tests/support/SpawnWithOutput.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <regex>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

// Guards against a test that would never finish; no test measures how long anything takes.
constexpr auto kWaitLimit = std::chrono::seconds(120);
// The pause between two looks at a server's output or a run's state; 120 s at 20 ms gives a
// waiting test about 6000 looks.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Callers pass the test process's own id, so test programs running side by side write to different
// files, and add a suffix: process 812 gets vantrel-serve-812-end in RunServerToEnd.
std::string OutputPath(pid_t pid) {
    return (std::filesystem::temp_directory_path() / ("vantrel-serve-" + std::to_string(pid)))
        .string();
}

pid_t StartServer(const std::vector<std::string>& args, const std::string& outputPath) {
    std::vector<std::string> command = {VANTREL_COMMAND, "serve"};
    command.insert(command.end(), args.begin(), args.end());
    return SpawnWithOutput(command, outputPath);
}

// A file that cannot be opened reads as empty, so the start-up loop may look before the server has
// written anything.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// These states end WaitForEnd's polling; any other, such as "queued" or "running", keeps it going
// until the limit.
bool IsFinal(const std::string& state) {
    return state == "succeeded" || state == "failed" || state == "cancelled";
}

} // namespace

// Appends to the file, so what the installation wrote there stays. The extra lines come last and
// so fall into the [Server] section; when several are given, each needs its own line end.
void ConfigureServer(const std::string& iniFileName, const std::string& libraries,
                     const std::string& extraLines) {
    std::filesystem::create_directories(libraries);
    for (const char* library : {SERVER_PROBE_LIBRARY, ECHO_BATCH_LIBRARY, PLANNING_LIBRARY}) {
        // The link bears the bare file name, which is how a run names its library
        // ("ServerProbeS.DLL").
        const std::filesystem::path target =
            std::filesystem::path(libraries) / std::filesystem::path(library).filename();
        // create_symlink throws when the name is taken, so a link from an earlier call is left as
        // it is.
        if (!std::filesystem::exists(target))
            std::filesystem::create_symlink(library, target);
    }
    std::ofstream ini(iniFileName, std::ios::app | std::ios::binary);
    // The leading line end closes a last line that has none, so that the section header starts a
    // line of its own.
    ini << "\r\n[Server]\r\nTokenHash=" << HashToken(kTestToken) << "\r\nLibraries=" << libraries
        << "\r\n"
        << extraLines;
}

void ConfigureServer(const TBatchSite& site, const std::string& extraLines) {
    ConfigureServer(site.Made().IniFileName, site.Path("libraries"), extraLines);
}

TServerProcess::TServerProcess(int workers, std::vector<std::string> extraArgs, int port) {
    std::vector<std::string> args = {"--listen", "127.0.0.1:" + std::to_string(port), "--workers",
                                     std::to_string(workers)};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // The number tells this start from others of the same test process.
    const std::string path = OutputPath(getpid()) + "-" + std::to_string(std::rand());
    pid_ = StartServer(args, path);
    static const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    for (const auto start = TClock::now(); TClock::now() - start < kWaitLimit;) {
        // The whole file is read again each time, so output_ also has the text for the error
        // message.
        output_ = ReadAll(path);
        std::smatch match;
        if (std::regex_search(output_, match, listening)) {
            port_ = std::stoi(match[1].str());
            break;
        }
        int status = 0;
        // WNOHANG gives 0 while the child runs. Its pid means it has ended and is reaped, so pid_
        // is cleared: the system may give that number to another process.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    // A server that is running keeps its open file, but what it writes from here on does not reach
    // output_.
    std::filesystem::remove(path);
    if (port_ == 0) {
        // The destructor does not run when the constructor throws, so a child still running has to
        // be killed here.
        if (pid_ > 0)
            Kill(SIGKILL);
        throw std::runtime_error("the server did not start: " + output_);
    }
}

TServerProcess::~TServerProcess() {
    if (pid_ > 0) {
        Kill(SIGKILL);
        Wait();
    }
}

void TServerProcess::Kill(int signal) {
    // After Wait has set pid_ to -1 this does nothing; kill with -1 would signal every process the
    // user may signal.
    if (pid_ > 0)
        ::kill(pid_, signal);
}

// Needs a child not yet waited for, since waitpid with -1 takes any child. A server ended by
// SIGKILL gives 128 + 9 = 137.
int TServerProcess::Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Each call makes a new client, so threads that use one TServerProcess at the same time share no
// connection.
httplib::Client TServerProcess::Client(const std::string& token) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    if (!token.empty())
        client.set_bearer_token_auth(token.c_str());
    return client;
}

int64_t TServerProcess::Submit(const nlohmann::json& body) const {
    httplib::Result result = Client().Post("/api/runs", body.dump(), "application/json");
    // A result without an answer is false and must not be dereferenced, hence the order of the two
    // conditions.
    if (!result || result->status != 202)
        throw std::runtime_error("submit failed: " + (result ? result->body : "no answer"));
    return nlohmann::json::parse(result->body).at("id").get<int64_t>();
}

nlohmann::json TServerProcess::Run(int64_t id) const {
    httplib::Result result = Client().Get("/api/runs/" + std::to_string(id));
    if (!result || result->status != 200)
        throw std::runtime_error("no run " + std::to_string(id));
    return nlohmann::json::parse(result->body);
}

nlohmann::json TServerProcess::WaitForEnd(int64_t id) const {
    for (const auto start = TClock::now(); TClock::now() - start < kWaitLimit;) {
        nlohmann::json run = Run(id);
        if (IsFinal(run.at("state").get<std::string>()))
            return run;
        std::this_thread::sleep_for(kPollInterval);
    }
    throw std::runtime_error("run " + std::to_string(id) + " did not end");
}

// Looks at intervals, so a state the run passes through between two looks is missed; ask for one
// that lasts, such as "running" of a ten-second sleep.
nlohmann::json TServerProcess::WaitForState(int64_t id, const std::string& state) const {
    for (const auto start = TClock::now(); TClock::now() - start < kWaitLimit;) {
        nlohmann::json run = Run(id);
        if (run.at("state") == state)
            return run;
        std::this_thread::sleep_for(kPollInterval);
    }
    throw std::runtime_error("run " + std::to_string(id) + " never was " + state);
}

// Waits without a time limit, so it suits only servers that end by themselves. The file name is
// the same for each call in a process, so calls must not overlap.
std::pair<int, std::string> RunServerToEnd(const std::vector<std::string>& args) {
    const std::string path = OutputPath(getpid()) + "-end";
    const pid_t pid = StartServer(args, path);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string output = ReadAll(path);
    std::filesystem::remove(path);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

std::string RunStoreOf(const TBatchSite& site) {
    return (std::filesystem::path(site.Made().IniFileName).parent_path() / "server").string();
}

// ProbeRun({"sleep", "10"}) becomes the params array ["sleep", "10"]; numbers travel as text,
// which the probe library parses.
nlohmann::json ProbeRun(const std::vector<std::string>& params) {
    return {{"library", "ServerProbeS.DLL"}, {"params", params}};
}

nlohmann::json PlanningRun() {
    return nlohmann::json::parse(R"({"library": "Tolvek47S.DLL", "params": ["Q0001", "COMP01",
        "U01", ["", "MRP0401", "0", null, null, ["\u0004", "20040101", "20040331"],
        ["\u0004", "200401", "200403"], "1", "1", null, "3", "Y", ""], "COMP01", "_srv"]})");
}

// The caller owns the descriptor returned and has to close it.
int ConnectFrom(const std::string& localAddress, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, localAddress.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{30, 0}; // a generous guard against a test that would hang
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // bind sets the source address and so has to come before connect, which would otherwise choose
    // one. The local port is left 0 for the system to pick.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        if (fd >= 0)
            close(fd);
        throw std::runtime_error("cannot connect from " + localAddress);
    }
    return fd;
}

std::string RawExchange(int port, const std::string& request, const std::string& localAddress) {
    const int fd = ConnectFrom(localAddress, port);
    for (size_t sent = 0; sent < request.size();) {
        // send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL
        // turns a closed connection into an error instead of a SIGPIPE that ends the test program.
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    char buffer[65536];
    // Ends at 0 when the server closes, or at -1 on an error or after 30 s of silence; what came
    // before is still returned.
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
    close(fd);
    return answer;
}

int StatusOf(const std::string& answer) {
    static const std::regex statusLine("^HTTP/1\\.[01] ([0-9]{3})");
    std::smatch match;
    return std::regex_search(answer, match, statusLine) ? std::stoi(match[1].str()) : 0;
}
