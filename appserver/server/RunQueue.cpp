// TRunQueue: the server's workers, which take runs from the repository and run each in a child.
#include "appserver/server/RunQueue.h"

#include "appserver/server/RunProcess.h"
#include "platform/os/Files.h"

#include <algorithm>
#include <iostream>

namespace {

// The longest an idle worker waits before it asks the repository again, so a run queued without a
// call of Wake is still found.
constexpr auto kIdlePoll = std::chrono::milliseconds(500);
// Sets the pace at which progress is written and cancel requests are read.
constexpr auto kMonitorInterval = std::chrono::milliseconds(250);
// Heartbeats come every second, or four times within LostAfter when that is shorter.
constexpr int kMaxTicksPerHeartbeat = 4;
constexpr char kServerStoppedReason[] = "the server stopped during the run";

void Report(const std::string& what, const std::exception& e) {
    std::cerr << "vantrel serve: " << what << ": " << e.what() << std::endl;
}

} // namespace

TRunQueue::TRunQueue(TRunRepository& repository, const TServerConfig& config,
                     std::string vantrelPath, TRunJournal& journal, const TRunLogStore& logStore)
    : repository_(repository), config_(config), vantrelPath_(std::move(vantrelPath)),
      journal_(journal), logStore_(logStore) {}

// The threads use this object's members and must be joined before those are destroyed.
TRunQueue::~TRunQueue() {
    Stop();
}

void TRunQueue::Start() {
    for (int i = 0; i < config_.Workers; ++i)
        workers_.emplace_back([this, i] { WorkerLoop(i); });
    monitor_ = std::thread([this] { MonitorLoop(); });
}

void TRunQueue::Stop() {
    {
        std::lock_guard lock(mutex_);
        // A repeated call, such as the destructor's after an explicit Stop, finds the workers
        // joined and has nothing to do.
        if (stopping_ && workers_.empty())
            return;
        stopping_ = true;
        // Only sets flags; RunInChildProcess polls them and kills the child, after which the
        // worker still records the outcome.
        for (auto& [id, active] : active_)
            active->Stop = true;
    }
    wake_.notify_all();
    stopped_.notify_all();
    // Joined without mutex_, which a worker needs to finish Execute; holding it here would
    // deadlock.
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    if (monitor_.joinable())
        monitor_.join();
}

void TRunQueue::Wake() {
    {
        std::lock_guard lock(mutex_);
        // Counted rather than flagged, so that a wake arriving while the workers are busy is kept
        // for the next one that goes idle.
        ++pendingWakes_;
    }
    wake_.notify_one();
}

bool TRunQueue::StopLocalRun(int64_t id) {
    std::lock_guard lock(mutex_);
    auto found = active_.find(id);
    if (found == active_.end())
        return false;
    found->second->Stop = true;
    return true;
}

bool IsBareFileName(const std::string& name) {
    // The explicit length 3 keeps the NUL in the set of refused characters; as a plain C string
    // the literal would end before it. A NUL would otherwise cut the name short once passed on as
    // a C string.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

// The first directory in configured order that has the file wins. An empty result means not found,
// which RunJob turns into a failed run.
std::string TRunQueue::LibraryPath(const std::string& name) const {
    if (!IsBareFileName(name))
        return "";
    for (const std::string& dir : config_.LibraryDirs) {
        std::string path = IncludeTrailingPathDelimiter(dir) + name;
        if (FileExists(path))
            return path;
    }
    return "";
}

// Gives true after a timeout too, so the caller polls the queue; false only when the server stops.
bool TRunQueue::WaitForWork() {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, kIdlePoll, [this] { return stopping_ || pendingWakes_ > 0; });
    if (pendingWakes_ > 0)
        --pendingWakes_;
    return !stopping_;
}

void TRunQueue::WorkerLoop(int index) {
    const std::string worker = repository_.ServerName() + "/" + std::to_string(index + 1);
    bool idle = false;
    for (;;) {
        // Waits only after a claim that gave nothing, so a worker goes from run to run without
        // pause while the queue holds any.
        if (idle && !WaitForWork())
            return;
        {
            std::lock_guard lock(mutex_);
            // Needed besides WaitForWork, which a worker coming straight from a run skips.
            if (stopping_)
                return;
        }
        std::optional<TRunRecord> run;
        try {
            run = repository_.Claim(worker);
        } catch (const std::exception& e) {
            Report("cannot take a run from the queue", e);
        }
        // A failed claim counts as idle too, so an unreachable repository is asked again after a
        // wait, not in a tight loop.
        idle = !run;
        if (run)
            Execute(*run);
    }
}

void TRunQueue::Execute(const TRunRecord& run) {
    // Shared, because the monitor may still be writing this run's progress after the entry is
    // erased from active_.
    auto active = std::make_shared<TActiveRun>();
    {
        std::lock_guard lock(mutex_);
        active->Id = run.Id;
        active_[run.Id] = active;
        // Read under the lock that Stop holds: either Stop finds this run in active_, or the run
        // sees stopping_ here. Without that a run claimed during shutdown could miss its stop.
        active->Stop = stopping_;
    }
    ++busy_;
    // The steady clock keeps the duration right when the system time is changed; Ended is taken
    // separately as UTC.
    const auto started = std::chrono::steady_clock::now();
    TRunOutcome outcome = RunJob(run, *active);
    outcome.Ended = UtcNowText();
    outcome.DurationMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
    // Writes the last state reported since the monitor's latest tick, before the outcome is
    // recorded.
    RecordPendingProgress(*active);
    // The process has ended: its heartbeat stops, a cancel no longer reaches it, and its
    // outcome waits in the journal until the repository has it.
    {
        std::lock_guard lock(mutex_);
        active_.erase(run.Id);
    }
    journal_.Record(run.Id, outcome);
    --busy_;
}

TRunOutcome TRunQueue::RunJob(const TRunRecord& run, TActiveRun& active) {
    TChildRequest request{vantrelPath_, LibraryPath(run.Library), run.Params, std::nullopt};
    // A limit of zero or less leaves the deadline unset, and the run may take any time.
    if (config_.RunTimeout.count() > 0)
        request.Deadline = std::chrono::steady_clock::now() + config_.RunTimeout;
    // Called on the worker's thread while it reads the child's pipes. It keeps just the newest
    // state, so a slow database does not hold up the reading.
    auto recordProgress = [&active](const TRunProgress& progress) {
        std::lock_guard lock(active.ProgressMutex);
        active.Pending = progress;
    };
    TRunOutcome outcome;
    // Stands for both early ends below: a missing library and a child that could not be started.
    outcome.State = TRunState::Failed;
    if (request.LibraryPath.empty()) {
        outcome.Reason = "the library " + run.Library + " is not in the server's library directory";
        return outcome;
    }
    try {
        const TChildEnd end = RunInChildProcess(request, active.Stop, recordProgress);
        outcome = OutcomeOf(end, config_.RunTimeout);
        outcome.LogFile = KeepLogPage(run.Id, end.LogPage);
        std::lock_guard lock(mutex_);
        // OutcomeOf calls a stopped child cancelled; when the server is stopping, the run is
        // recorded as failed instead.
        if (end.Stopped && stopping_) {
            outcome.State = TRunState::Failed;
            outcome.Reason = kServerStoppedReason;
        }
    } catch (const std::exception& e) {
        outcome.Reason = std::string("the run's process could not be started: ") + e.what();
    }
    return outcome;
}

// A page that cannot be kept is reported and leaves LogFile empty; the run's state does not
// change.
std::optional<std::string> TRunQueue::KeepLogPage(int64_t id,
                                                  const std::optional<TReportedLogPage>& page) {
    if (!page)
        return std::nullopt;
    try {
        return logStore_.Keep(id, page->Path, page->File);
    } catch (const std::exception& e) {
        Report("run " + std::to_string(id), e);
        return std::nullopt;
    }
}

void TRunQueue::RecordPendingProgress(TActiveRun& active) {
    std::optional<TRunProgress> pending;
    {
        std::lock_guard lock(active.ProgressMutex);
        // Taking and clearing in one step lets the monitor and the worker both call this without
        // writing a state twice. A state whose write fails is not tried again.
        pending.swap(active.Pending);
    }
    if (!pending)
        return;
    try {
        repository_.RecordProgress(active.Id, *pending);
    } catch (const std::exception& e) {
        Report("cannot record the progress of run " + std::to_string(active.Id), e);
    }
}

// Copies the pointers first, so that mutex_ is not held during the repository calls.
void TRunQueue::RecordPendingProgress() {
    std::vector<std::shared_ptr<TActiveRun>> active;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, run] : active_)
            active.push_back(run);
    }
    for (const std::shared_ptr<TActiveRun>& run : active)
        RecordPendingProgress(*run);
}

void TRunQueue::MonitorLoop() {
    const auto heartbeatInterval =
        std::chrono::duration_cast<std::chrono::milliseconds>(config_.LostAfter) / 4;
    // With LostAfter 2 s the interval is 500 ms, which gives 2 ticks of 250 ms; with 30 s, 7500 ms
    // gives 30, cut to 4, one second. Below 1 s the quotient is 0 and is raised to 1.
    const int ticksPerHeartbeat = std::clamp(static_cast<int>(heartbeatInterval / kMonitorInterval),
                                             1, kMaxTicksPerHeartbeat);
    for (int tick = 0;; ++tick) {
        {
            std::unique_lock lock(mutex_);
            if (stopped_.wait_for(lock, kMonitorInterval, [this] { return stopping_; }))
                return;
        }
        RecordPendingProgress();
        try {
            // Ids that are not running here are ignored, and setting Stop again changes nothing.
            for (int64_t id : repository_.CancelRequests())
                StopLocalRun(id);
            if (tick % ticksPerHeartbeat == 0)
                BeatHeart();
        } catch (const std::exception& e) {
            // Any failure restarts the period of unbroken contact that BeatHeart requires before
            // it fails lost runs.
            inTouchSince_.reset();
            Report("cannot watch the runs", e);
        }
    }
}

void TRunQueue::BeatHeart() {
    // The outcomes first: a run that ended while the repository was away is stored before
    // anything is presumed about the runs of other servers.
    journal_.StorePending();
    std::vector<int64_t> running;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, run] : active_)
            running.push_back(id);
    }
    repository_.Heartbeat(running);
    const auto now = std::chrono::steady_clock::now();
    if (!inTouchSince_)
        inTouchSince_ = now;
    // After an outage other servers may have been unable to send heartbeats either, so they get a
    // full LostAfter to do so. With 30 s, contact regained at second 100 allows the first check at
    // 130.
    if (now - *inTouchSince_ < config_.LostAfter)
        return;
    if (int lost = repository_.FailLostRuns(config_.LostAfter))
        std::cerr << "vantrel serve: " << lost << " run(s) of lost servers failed" << std::endl;
}
