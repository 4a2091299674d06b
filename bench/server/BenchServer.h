// TBenchServer: a `vantrel serve` of a benchmark on an SQLite installation of its own.
#pragma once

#include "appserver/server/RunState.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

inline constexpr char kBenchToken[] = "bench-token";

// Runs body in a new temporary directory, removed afterwards: its exit status, or 2 with the
// message on standard error when it raises.
int RunInTemporaryDirectory(const char* program,
                            const std::function<int(const std::string&)>& body);

// Waits for the process; gives its wait status.
int WaitFor(pid_t pid);

// Makes the installation in dir with a [Server] section (the bench token, the no-op job's
// directory and the extra lines) and makes it the process's VANTREL_REGISTRY; gives the
// configuration file's name.
std::string MakeBenchInstallation(const std::string& dir, const std::string& extraLines = "");

// A server on a free loopback port, stopped with SIGTERM at the end.
class TBenchServer {
public:
    TBenchServer(const std::string& dir, int workers);
    ~TBenchServer();
    TBenchServer(const TBenchServer&) = delete;
    TBenchServer& operator=(const TBenchServer&) = delete;

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    // A client with the bench token.
    httplib::Client Client() const;
    int64_t Submit(const nlohmann::json& body) const;
    // Waits until no run is queued or running.
    void WaitForIdle() const;
    size_t Count(TRunState state) const;

private:
    static inline int started_ = 0;
    std::string output_;
    pid_t pid_ = -1;
    int port_ = 0;
};
