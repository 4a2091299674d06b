// TServerProcess: a `vantrel serve` of one test on a free loopback port, and its HTTP client.
#pragma once

#include "tests/batch/BatchSite.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <sys/types.h>
#include <vector>

// The test token of every server the tests start.
inline constexpr char kTestToken[] = "test-token-0123456789";

// Adds the [Server] section to a configuration file: the test token's hash, the libraries'
// directory (made there: the server probe, the echo library and the planning library linked
// into it) and the extra lines given.
void ConfigureServer(const std::string& iniFileName, const std::string& librariesDirectory,
                     const std::string& extraLines = "");
// The same for a site, with the libraries in its directory.
void ConfigureServer(const TBatchSite& site, const std::string& extraLines = "");

class TServerProcess {
public:
    // Starts the server on the site's hive (the process's VANTREL_REGISTRY) and waits until it
    // listens (on the port given, else on a free one); raises std::runtime_error when it ends
    // first, with what it wrote.
    explicit TServerProcess(int workers = 2, std::vector<std::string> extraArgs = {}, int port = 0);
    // Kills a server still running.
    ~TServerProcess();
    TServerProcess(const TServerProcess&) = delete;
    TServerProcess& operator=(const TServerProcess&) = delete;

    int Port() const { return port_; }
    void Kill(int signal);
    // Waits for the end; gives the exit status, or 128 + the signal.
    int Wait();

    // A client with the token set; an empty token sends none.
    httplib::Client Client(const std::string& token = kTestToken) const;
    // POST /api/runs; gives the id.
    int64_t Submit(const nlohmann::json& body) const;
    nlohmann::json Run(int64_t id) const;
    // Waits until the run is in a final state and gives it.
    nlohmann::json WaitForEnd(int64_t id) const;
    // Waits until the run is in the state.
    nlohmann::json WaitForState(int64_t id, const std::string& state) const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string output_;
};

// Runs a `vantrel serve` to its end (for a server that refuses to start): exit status and
// everything it wrote.
std::pair<int, std::string> RunServerToEnd(const std::vector<std::string>& args);

// The directory of the server's own files of its runs (journals, log copies) on the site.
std::string RunStoreOf(const TBatchSite& site);

// A TCP connection to the port on 127.0.0.1 from the given local address (any of 127.0.0.0/8,
// to act as another client); raises std::runtime_error when it cannot connect.
int ConnectFrom(const std::string& localAddress, int port);

// Sends the bytes on a new connection from localAddress and gives what the server answers
// until it closes the connection (the request should say "Connection: close").
std::string RawExchange(int port, const std::string& request,
                        const std::string& localAddress = "127.0.0.1");

// The status of an HTTP answer's first line; 0 when there is none.
int StatusOf(const std::string& answer);

// The path of a library in the server's libraries directory.
nlohmann::json ProbeRun(const std::vector<std::string>& params);
// The planning summary of the sample plan, as `vantrel demo` runs it (queue id "Q0001", log
// suffix "_srv").
nlohmann::json PlanningRun();
