// TRunRepository: the runs of the batch server, rows of BATCHRUN, and the queue they form.
#pragma once

#include "appserver/http/RunChanges.h"
#include "appserver/server/RunDatabase.h"
#include "appserver/server/RunRecord.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The reason recorded for a run whose server stopped while it ran.
inline constexpr char kServerLostReason[] = "server lost during the run";

// Every operation is one statement or one transaction, so that several servers may share the
// table on PostgreSQL; the object itself serialises its callers' use of the connection.
// Runs taken by the queue are marked with the server's name (a server that starts again under
// the same name finds the runs it left) and the worker's.
class TRunRepository {
public:
    TRunRepository(std::unique_ptr<TRunDatabase> database, std::string serverName);

    TRunDatabase::TEngine Engine() const { return engine_; }
    const std::string& ServerName() const { return serverName_; }
    // Counts every write that changes a run.
    TRunChanges& Changes() { return changes_; }

    // Creates BATCHRUN when it is missing.
    void EnsureTable();
    // Runs a schema script whose statements end with ";" at the end of a line.
    void RunScript(const std::string& script);

    // One statement on the repository's connection, for the tables kept beside BATCHRUN.
    std::vector<TRunDatabase::TRow> Exec(const std::string& sql,
                                         const std::vector<TRunDatabase::TValue>& params = {});
    // Runs the statements that `work` makes through this repository as one transaction, with
    // no other caller's statement between them; an exception rolls it back and goes on.
    void Transaction(const std::function<void()>& work);

    // A new queued run; nullopt when queueLimit runs are queued already.
    std::optional<int64_t> Submit(const std::string& library, const std::string& paramsJson,
                                  const std::string& queueId, int queueLimit);
    std::optional<TRunRecord> Find(int64_t id);
    // Newest first; no state selects every state. Each run's Params are left empty when
    // they are longer than paramsLimit characters, so that long parameters are not sent.
    std::vector<TRunRecord> ListSummaries(std::optional<TRunState> state, int limit);

    // The oldest queued run, now running on this server's worker; nullopt when none is queued.
    // No other server can take the same run.
    std::optional<TRunRecord> Claim(const std::string& worker);
    void RecordProgress(int64_t id, const TRunProgress& progress);
    // Ends a run of this server that is still running, or that another server presumed lost
    // (failed with kServerLostReason): the real end stands, and the reason says what was
    // presumed. False when the run has ended otherwise, and then nothing changes.
    bool Finish(int64_t id, const TRunOutcome& outcome);
    // The same for a run of the server of that name (one that ended, whose journal is stored).
    bool Finish(int64_t id, const TRunOutcome& outcome, const std::string& server);

    enum class TCancel { Dropped, Requested, Ended, Unknown };
    // A queued run is cancelled at once; a running one is marked for its server to stop.
    TCancel Cancel(int64_t id);
    // The runs of this server that a cancel marked.
    std::vector<int64_t> CancelRequests();

    // Renews the heartbeat of these runs of this server, whose processes still run (PostgreSQL).
    void Heartbeat(const std::vector<int64_t>& runs);
    // Fails the running runs of other servers whose heartbeat is older than lostAfter
    // (PostgreSQL); gives how many.
    int FailLostRuns(std::chrono::seconds lostAfter);
    // Fails what this server left running when it stopped: on SQLite every running run, since
    // one server owns the database; on PostgreSQL the runs under this server's name.
    int FailRunsLeftRunning();

    // Ordered by the library's text, then the state's, as /metrics lists them.
    struct TLibraryState {
        std::string Library;
        TRunState State = TRunState::Queued;
        bool operator<(const TLibraryState& other) const;
    };
    struct TMetrics {
        std::map<TLibraryState, int64_t> RunsByLibraryState;
        int64_t Queued = 0;
        int64_t Commits = 0;
        int64_t Rollbacks = 0;
        std::vector<int64_t> DurationBucketCounts; // cumulative, one per bound, then +Inf
        double DurationSumSeconds = 0;
    };
    // The figures of /metrics; durationBoundsMs are the histogram's upper bounds.
    TMetrics ReadMetrics(const std::vector<int64_t>& durationBoundsMs);

private:
    void RollBackAfterFailure();

    std::recursive_mutex mutex_; // a transaction's statements take it again
    std::unique_ptr<TRunDatabase> database_;
    const TRunDatabase::TEngine engine_;
    const std::string serverName_;
    TRunChanges changes_;
};
