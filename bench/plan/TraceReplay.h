// ReplayTrace: runs the statements of a recorded trace again, straight on the engine's C API.
#pragma once

#include <string>
#include <vector>

// The executions of one statement text on one connection, with the time they took.
struct TStatementTime {
    std::string Text;
    long Executions = 0;
    double Seconds = 0;
};

struct TReplayFigures {
    double Seconds = 0;     // the replay, less the time of reading the trace (ReadSeconds)
    double CpuSeconds = 0;  // the processor time of the same, this process's and its threads'
    double ReadSeconds = 0; // one pass that only reads the trace
    long Executions = 0;
    long Rejected = 0;   // executions the engine rejected, as it rejected them in the run
    long Statements = 0; // statements prepared: one per connection and distinct text
    // With timed statements: the statements that took longest, longest first.
    std::vector<TStatementTime> Slowest;
};

// Replays on connections to the installation of the process's VANTREL_REGISTRY: one connection
// for each connection of the trace, each statement text prepared once per connection and run
// with the recorded values, as many result rows read as the run read, and the transactions
// begun and ended where the run began and ended them. Raises std::runtime_error when the trace
// cannot be read or a connection or statement cannot be made. With slowest > 0 every execution
// is timed (which adds to Seconds) and the slowest statements are kept in Slowest.
TReplayFigures ReplayTrace(const std::string& tracePath, int slowest = 0);
