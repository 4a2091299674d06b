// ReplayTrace: runs the statements of a recorded trace again, straight on the engine's C API.
#include "bench/plan/TraceReplay.h"

#include "bench/plan/ExecutionPlan.h"
#include "bench/plan/RawConnection.h"
#include "bench/plan/TraceReader.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <unordered_map>

namespace {

// Replays a trace in passes over one reader: PlanExecutions yields an entry per execution,
// ReadPassSeconds measures reading alone, and the last pass hands each record to TReplay. TReplay
// maps the trace's connection and statement numbers to live connections and prepared handles,
// opening and preparing them when first needed. The reader must outlive the replay, whose texts
// and map keys point into the trace.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The wall and processor seconds of one pass that only reads the trace.
std::pair<double, double> ReadPassSeconds(TTraceReader& reader) {
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ProcessCpuSeconds();
    TTraceEvent event;
    while (reader.Next(event)) {
    }
    // The replay pass uses the same reader and must start at the first record again.
    reader.Rewind();
    return {SecondsSince(start), ProcessCpuSeconds() - cpuStart};
}

class TReplay {
public:
    TReplay(TReplayFigures& figures, bool timed) : figures_(figures), timed_(timed) {}

    // The statements with the largest total time, at most count of them.
    std::vector<TStatementTime> Slowest(int count) const {
        // A copy is sorted, because each TPrepared finds its entry in times_ by index.
        std::vector<TStatementTime> times = times_;
        std::sort(times.begin(), times.end(),
                  [](const auto& a, const auto& b) { return a.Seconds > b.Seconds; });
        times.resize(std::min(times.size(), static_cast<size_t>(count)));
        return times;
    }

    void Apply(const TTraceEvent& event, const TExecutionPlan& plan) {
        switch (event.Kind) {
        case TTraceRecord::Prepare:
            statements_[event.Statement] = PreparedFor(event.Connection, event.Text);
            return;
        case TTraceRecord::Execute:
            Execute(event, plan);
            return;
        // The number of rows to read reaches Execute through plan.Rows instead.
        case TTraceRecord::Fetched:
            return;
        case TTraceRecord::Begin:
            ConnectionFor(event.Connection).Raw->Begin();
            return;
        case TTraceRecord::Commit:
            ConnectionFor(event.Connection).Raw->Commit();
            return;
        case TTraceRecord::Rollback:
            ConnectionFor(event.Connection).Raw->Rollback();
            return;
        case TTraceRecord::Close:
            Close(event.Connection);
            return;
        }
    }

private:
    struct TPrepared {
        TRawConnection* Raw;
        int Handle;
        size_t Time; // index in times_
        std::string_view Text;
    };
    struct TConnection {
        std::unique_ptr<TRawConnection> Raw;
        std::unordered_map<std::string_view, TPrepared> Handles; // by engine text
    };

    // Opens the connection at the first record that needs it, be it a Prepare or a Begin.
    TConnection& ConnectionFor(uint64_t name) {
        auto found = connections_.find(name);
        if (found != connections_.end())
            return found->second;
        return connections_.emplace(name, TConnection{ConnectInstallation(), {}}).first->second;
    }

    // Two Prepare records with the same text on one connection share a handle and count as 1
    // statement; on two connections they give two handles and count as 2.
    TPrepared PreparedFor(uint64_t connectionName, std::string_view text) {
        TConnection& connection = ConnectionFor(connectionName);
        auto found = connection.Handles.find(text);
        if (found != connection.Handles.end())
            return found->second;
        // times_.size() is read before the push_back below, so it is the index of the entry about
        // to be added.
        TPrepared prepared{connection.Raw.get(), connection.Raw->Prepare(text), times_.size(),
                           text};
        times_.push_back({std::string(text), 0, 0});
        ++figures_.Statements;
        connection.Handles.emplace(text, prepared);
        return prepared;
    }

    void Execute(const TTraceEvent& event, const TExecutionPlan& plan) {
        // An Execute whose statement number has no entry makes at() throw std::out_of_range.
        const TPrepared& prepared = statements_.at(event.Statement);
        ++figures_.Executions;
        auto start =
            timed_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
        if (!prepared.Raw->Execute(prepared.Handle, event.Values, plan.Rows))
            ++figures_.Rejected;
        if (timed_) {
            TStatementTime& time = times_[prepared.Time];
            ++time.Executions;
            time.Seconds += SecondsSince(start);
        }
        // Comes after the timing, so letting the statement go is not charged to its Seconds.
        if (plan.LastUse)
            Finalize(prepared);
    }

    // A statement that no later execution needs is let go, as a caller that is done with it
    // would: the run's one-off statements (the counter service's) would otherwise pile up.
    void Finalize(const TPrepared& prepared) {
        // The text must leave Handles too, or a later Prepare of it would be given the finalized
        // handle.
        prepared.Raw->Finalize(prepared.Handle);
        for (auto& [name, connection] : connections_)
            if (connection.Raw.get() == prepared.Raw)
                connection.Handles.erase(prepared.Text);
    }

    // The connection's statements go with it; its name may come back for a new connection.
    void Close(uint64_t name) {
        auto found = connections_.find(name);
        if (found == connections_.end())
            return;
        // The statements are dropped while the pointer still identifies their connection; erasing
        // the connection then destroys it. A name that was never opened is ignored above, so no
        // connection is made just to be closed.
        TRawConnection* raw = found->second.Raw.get();
        std::erase_if(statements_, [raw](const auto& entry) { return entry.second.Raw == raw; });
        connections_.erase(found);
    }

    TReplayFigures& figures_;
    bool timed_;
    // Entries stay after Finalize and Close, so Slowest covers the whole replay.
    std::vector<TStatementTime> times_;
    std::unordered_map<uint64_t, TConnection> connections_;
    std::unordered_map<uint64_t, TPrepared> statements_;
};

} // namespace

TReplayFigures ReplayTrace(const std::string& tracePath, int slowest) {
    TReplayFigures figures;
    TTraceReader reader(tracePath);
    const std::vector<TExecutionPlan> plan = PlanExecutions(reader);
    auto [readSeconds, readCpuSeconds] = ReadPassSeconds(reader);
    figures.ReadSeconds = readSeconds;

    auto start = std::chrono::steady_clock::now();
    double cpuStart = ProcessCpuSeconds();
    {
        // The block ends the replay before the clocks are read, so closing the connections still
        // open counts in the figures.
        TReplay replay(figures, slowest > 0);
        TTraceEvent event;
        size_t execution = 0;
        // plan is in trace order with an entry per Execute record, so the index advances on those
        // records alone.
        while (reader.Next(event))
            replay.Apply(event, event.Kind == TTraceRecord::Execute ? plan[execution++]
                                                                    : TExecutionPlan{});
        figures.Slowest = replay.Slowest(slowest);
    }
    // A pass of 5.0 s with 0.4 s of reading is reported as 4.6 s.
    figures.Seconds = SecondsSince(start) - readSeconds;
    figures.CpuSeconds = ProcessCpuSeconds() - cpuStart - readCpuSeconds;
    return figures;
}
