// TRunRecord: one run of the batch server as its row of BATCHRUN holds it.
#pragma once

#include "appserver/server/RunState.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

// The progress window's state: its caption and label (UTF-8) and the gauge, position and
// maximum counted from the gauge's minimum.
struct TRunProgress {
    std::string Caption;
    std::string Label;
    int Position = 0;
    int Max = 0;
    friend bool operator==(const TRunProgress&, const TRunProgress&) = default;
};

// How a run's process ended, as the worker records it.
struct TRunOutcome {
    TRunState State = TRunState::Failed; // succeeded, failed or cancelled
    std::optional<std::string> ResultCode;
    std::optional<std::string> ResultMessage;
    std::optional<int> ExitStatus;     // the exit status; 128 + the signal when a signal ended it
    std::optional<std::string> Reason; // why it failed or was cancelled, when not the job's own
    int64_t DurationMs = 0;
    int64_t Commits = 0;                // summed from the result message's "Commits: N Records"
    int64_t Rollbacks = 0;              // and "RollBacks: N Records"
    std::optional<std::string> LogFile; // the name of the log page the run wrote; the server
                                        // keeps a copy of its own (TRunLogStore)
    std::string Ended;                  // when the process ended; "" for the time it is stored
};

struct TRunRecord {
    int64_t Id = 0;
    std::string Library;
    std::string Params; // the batch parameter array as JSON text
    std::string QueueId;
    TRunState State = TRunState::Queued;
    TRunProgress Progress;
    std::optional<std::string> ResultCode;
    std::optional<std::string> ResultMessage;
    std::optional<int> ExitStatus;
    std::optional<std::string> Reason;
    std::string Submitted; // UTC times, "2004-02-29T12:30:00.000Z"
    std::optional<std::string> Started;
    std::optional<std::string> Ended;
    std::optional<std::string> Server;
    std::optional<std::string> Worker;
    std::optional<std::string> LogFile;
};

// The queue id of a run of these batch parameters: their first element, when it is a text.
std::string QueueIdOfParams(const nlohmann::json& params);

// The API's form of a run.
nlohmann::json RunToJson(const TRunRecord& run);

// The current time in the form of the records' times.
std::string UtcNowText();
