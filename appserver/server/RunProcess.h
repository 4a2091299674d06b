// RunInChildProcess: one job in a `vantrel run` child process, with its progress over a pipe.
#pragma once

#include "appserver/server/RunRecord.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

struct TChildRequest {
    std::string VantrelPath; // the vantrel executable
    std::string LibraryPath;
    std::string ParamsJson;
    std::optional<std::chrono::steady_clock::time_point> Deadline; // killed when it passes
};

// The log page a child named: its path and the file at that path then (FileIdentity).
struct TReportedLogPage {
    std::string Path;
    std::string File;
};

struct TChildEnd {
    std::optional<int> ExitCode;             // when it exited
    int Signal = 0;                          // the signal that ended it, when one did
    bool Stopped = false;                    // killed because stop was set
    bool TimedOut = false;                   // killed because the deadline passed
    std::string Out;                         // standard output, the first 1 MiB
    std::string Err;                         // standard error, the first 1 MiB
    std::optional<TReportedLogPage> LogPage; // the log page the child reported writing
};

// Runs `vantrel run LIBRARY PARAMS` with the parameters on standard input, so that the job takes
// exactly the path of a run from the shell. The child gets its own process group, and is killed
// by the system when the thread that started it ends (the server's death included), so that no
// run goes on without its server. onProgress gets each state the child's progress window
// reports; setting stop kills the child (SIGKILL: the engine rolls back its open transaction).
// Raises std::runtime_error when the child cannot be started.
TChildEnd RunInChildProcess(const TChildRequest& request, const std::atomic<bool>& stop,
                            const std::function<void(const TRunProgress&)>& onProgress);

// What the run's record says of a child that ended: state, result texts, exit status, reason.
TRunOutcome OutcomeOf(const TChildEnd& end, std::chrono::seconds runTimeout);
