// TRunQueue: the server's workers, which take runs from the repository and run each in a child.
#pragma once

#include "appserver/server/RunJournal.h"
#include "appserver/server/RunLogStore.h"
#include "appserver/server/RunProcess.h"
#include "appserver/server/RunRepository.h"
#include "appserver/server/ServerConfig.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A file name without any directory part.
bool IsBareFileName(const std::string& name);

// Each worker takes the oldest queued run when it is idle (woken by Wake, else looking again
// every half second, for runs submitted to other servers sharing the queue), runs it in a
// child process and records how it ended: the outcome goes through the journal, and the log page
// the child named into the log store. A monitor records the progress the children reported
// (four times a second at most), stops the runs that a cancel marked, and at every heartbeat
// (every second, or four times within LostAfter when that is shorter) stores the outcomes that
// wait in the journal, renews the heartbeat of the runs whose processes still run and fails the
// runs of servers that were lost: of servers whose heartbeat is older than LostAfter while this
// one has been in touch with the repository for LostAfter, since an outage that cut this server
// off most likely cut off the others too.
class TRunQueue {
public:
    TRunQueue(TRunRepository& repository, const TServerConfig& config, std::string vantrelPath,
              TRunJournal& journal, const TRunLogStore& logStore);
    // Stops: see Stop.
    ~TRunQueue();
    TRunQueue(const TRunQueue&) = delete;
    TRunQueue& operator=(const TRunQueue&) = delete;

    void Start();
    // Takes no further run, kills the runs under way and records them failed, and joins the
    // threads.
    void Stop();

    // A run was submitted: an idle worker looks at once.
    void Wake();
    // Stops the run when one of this server's workers runs it; false when none does.
    bool StopLocalRun(int64_t id);

    const TRunLogStore& LogStore() const { return logStore_; }

    int Workers() const { return static_cast<int>(workers_.size()); }
    int Busy() const { return busy_; }

    // The path of a library of the configuration's directories; "" when none holds it. The
    // name must be a plain file name.
    std::string LibraryPath(const std::string& name) const;

private:
    struct TActiveRun {
        int64_t Id = 0;
        std::atomic<bool> Stop{false};
        std::mutex ProgressMutex;
        std::optional<TRunProgress> Pending; // reported by the child, not yet recorded
    };

    void WorkerLoop(int index);
    void MonitorLoop();
    void Execute(const TRunRecord& run);
    // Runs the job in its child and gives how it ended, its log page kept.
    TRunOutcome RunJob(const TRunRecord& run, TActiveRun& active);
    // The page the child named, copied to the log store; nullopt when it named none or the
    // page is not taken.
    std::optional<std::string> KeepLogPage(int64_t id, const std::optional<TReportedLogPage>& page);
    // The monitor's work at a heartbeat.
    void BeatHeart();
    // Records the progress that the children reported since the last time.
    void RecordPendingProgress();
    void RecordPendingProgress(TActiveRun& active);
    // Waits for Wake, Stop or the poll interval; false once stopping.
    bool WaitForWork();

    TRunRepository& repository_;
    const TServerConfig config_;
    const std::string vantrelPath_;
    TRunJournal& journal_;
    const TRunLogStore& logStore_;

    std::mutex mutex_;
    std::condition_variable wake_;    // the workers'
    std::condition_variable stopped_; // the monitor's
    bool stopping_ = false;
    int pendingWakes_ = 0;
    std::map<int64_t, std::shared_ptr<TActiveRun>> active_;
    std::atomic<int> busy_{0};
    std::vector<std::thread> workers_;
    std::thread monitor_;
    // Since when the monitor's statements have succeeded without a break; the monitor's own.
    std::optional<std::chrono::steady_clock::time_point> inTouchSince_;
};
