// TRunRepository: the runs of the batch server, rows of BATCHRUN, and the queue they form.
#include "appserver/server/RunRepository.h"

#include "appserver/server/RunState.h"
#include "examples/EmbeddedSchema.h"

#include <string_view>

namespace {

using TValue = TRunDatabase::TValue;
using TRow = TRunDatabase::TRow;
using TEngine = TRunDatabase::TEngine;

// ToRecord reads these columns by position, 0 for ID to 18 for LOGFILE, so a column added, removed
// or moved here needs the same change there. Claim returns the same list, and ListSummaries
// replaces the first "PARAMS" in it.
constexpr char kColumns[] =
    "ID, LIBRARY, PARAMS, QUEUEID, STATE, CAPTION, LABEL, POSITION, PROGRESSMAX, RESULTCODE, "
    "RESULTMESSAGE, EXITSTATUS, REASON, SUBMITTED, STARTED, ENDED, SERVER, WORKER, LOGFILE";

// NULL stays nullopt, apart from a stored 0; a text that does not start with a number makes stoi
// throw.
std::optional<int> OptionalInt(const TValue& value) {
    return value ? std::optional<int>(std::stoi(*value)) : std::nullopt;
}

// The row must have the columns of kColumns in their order. Only a missing ID throws here; NULL in
// a column whose field is not optional becomes a default, such as "[]" for the parameters.
TRunRecord ToRecord(const TRow& row) {
    TRunRecord run;
    run.Id = std::stoll(row.at(0).value());
    run.Library = row[1].value_or("");
    run.Params = row[2].value_or("[]");
    run.QueueId = row[3].value_or("");
    run.State = ParseRunState(row[4].value_or(""));
    run.Progress = {row[5].value_or(""), row[6].value_or(""), OptionalInt(row[7]).value_or(0),
                    OptionalInt(row[8]).value_or(0)};
    run.ResultCode = row[9];
    run.ResultMessage = row[10];
    run.ExitStatus = OptionalInt(row[11]);
    run.Reason = row[12];
    run.Submitted = row[13].value_or("");
    run.Started = row[14];
    run.Ended = row[15];
    run.Server = row[16];
    run.Worker = row[17];
    run.LogFile = row[18];
    return run;
}

std::vector<TRunRecord> ToRecords(const std::vector<TRow>& rows) {
    std::vector<TRunRecord> runs;
    for (const TRow& row : rows)
        runs.push_back(ToRecord(row));
    return runs;
}

// Reads a single-figure result; no row and a NULL both count as 0.
int64_t Count(const std::vector<TRow>& rows) {
    return rows.empty() || !rows[0][0] ? 0 : std::stoll(*rows[0][0]);
}

} // namespace

// The engine is read from database_, not from the parameter, which has been moved from by then.
// This relies on database_ being declared before engine_ in the class, since members are
// initialised in that order.
TRunRepository::TRunRepository(std::unique_ptr<TRunDatabase> database, std::string serverName)
    : database_(std::move(database)), engine_(database_->Engine()),
      serverName_(std::move(serverName)) {}

std::vector<TRow> TRunRepository::Exec(const std::string& sql, const std::vector<TValue>& params) {
    std::vector<TRow> rows;
    {
        std::lock_guard lock(mutex_);
        rows = database_->Exec(sql, params);
    }
    // Every write but the heartbeat's changes what the API shows of a run, unless it returned
    // the rows it changed and there were none (a claim of an empty queue).
    const bool writes = (sql.starts_with("INSERT") || sql.starts_with("UPDATE")) &&
                        !sql.starts_with("UPDATE BATCHRUN SET HEARTBEAT ");
    // The test goes by the statement's text, so a new write needs care with its wording: without "
    // RETURNING " it counts as a change even when it matched no row, and a heartbeat is recognised
    // only by the exact start above.
    if (writes && (!rows.empty() || sql.find(" RETURNING ") == std::string::npos))
        changes_.Count();
    return rows;
}

void TRunRepository::EnsureTable() {
    // The script creates only what is missing.
    RunScript(engine_ == TEngine::Sqlite ? kSqliteRunsSchema : kPostgresRunsSchema);
}

void TRunRepository::RunScript(const std::string& script) {
    // Only ";" followed by a newline ends a statement, so one inside a line does not split it.
    // "A;\nB;\n" runs "A", goes on at 3 and runs "B"; text after the last ";\n" is not run.
    for (size_t start = 0, end; (end = script.find(";\n", start)) != std::string::npos;
         start = end + 2)
        Exec(script.substr(start, end - start));
}

// The lock is held from BEGIN to the end, and the mutex is recursive so that Exec can take it
// again on this thread. For the same reason it does not stop `work` from calling Transaction,
// which it must not do: SQLite refuses a BEGIN inside a transaction.
void TRunRepository::Transaction(const std::function<void()>& work) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes SQLite's write lock at the start, so the transaction does not have to
    // upgrade a read lock at its first write. A BEGIN that fails is outside the try, as there is
    // nothing to roll back.
    Exec(engine_ == TEngine::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
    try {
        work();
        Exec("COMMIT");
    } catch (...) {
        RollBackAfterFailure();
        throw;
    }
}

// No std::exception may leave here, or it would replace the one that Transaction is about to
// rethrow.
void TRunRepository::RollBackAfterFailure() {
    try {
        Exec("ROLLBACK");
    } catch (const std::exception&) {
        // The work's own error is the one to report; a connection that cannot roll back has
        // lost its transaction with it.
    }
}

std::optional<int64_t> TRunRepository::Submit(const std::string& library,
                                              const std::string& paramsJson,
                                              const std::string& queueId, int queueLimit) {
    const char* queued = RunStateText(TRunState::Queued);
    // The limit counts waiting runs only, not running ones; a limit of 0 refuses every run.
    if (Count(Exec("SELECT COUNT(*) FROM BATCHRUN WHERE STATE = $1", {queued})) >= queueLimit)
        return std::nullopt;
    return std::stoll(Exec("INSERT INTO BATCHRUN (LIBRARY, PARAMS, QUEUEID, STATE, SUBMITTED) "
                           "VALUES ($1, $2, $3, $4, $5) RETURNING ID",
                           {library, paramsJson, queueId, queued, UtcNowText()})
                          .at(0)
                          .at(0)
                          .value());
}

std::optional<TRunRecord> TRunRepository::Find(int64_t id) {
    std::vector<TRow> rows = Exec(
        std::string("SELECT ") + kColumns + " FROM BATCHRUN WHERE ID = $1", {std::to_string(id)});
    if (rows.empty())
        return std::nullopt;
    return ToRecord(rows[0]);
}

std::vector<TRunRecord> TRunRepository::ListSummaries(std::optional<TRunState> state, int limit) {
    // The parameters, whatever their size, are never read for a list.
    std::string columns = kColumns;
    // A literal takes the column's place instead of the column being dropped, so the later columns
    // keep the positions that ToRecord expects. 6 is the length of "PARAMS".
    columns.replace(columns.find("PARAMS"), 6, "''");
    return ToRecords(Exec("SELECT " + columns +
                              " FROM BATCHRUN WHERE ($1 = '' OR STATE = $1) ORDER BY ID DESC "
                              "LIMIT $2",
                          {state ? RunStateText(*state) : "", std::to_string(limit)}));
}

// With runs 7 and 8 queued on PostgreSQL, one server's claim locks 7 and another's at the same
// moment passes over it and takes 8. An empty queue returns no row, which Exec does not count as a
// change.
std::optional<TRunRecord> TRunRepository::Claim(const std::string& worker) {
    // One statement: the row is locked by the subquery, skipped by every other server's claim
    // meanwhile, and no longer queued once the statement commits.
    const std::string lock = engine_ == TEngine::Postgres ? " FOR UPDATE SKIP LOCKED" : "";
    // PostgreSQL's own clock sets the heartbeat, and FailLostRuns compares it with that same
    // clock, so differences between the servers' clocks do not matter.
    const std::string heartbeat = engine_ == TEngine::Postgres ? "now()" : "$4";
    std::vector<TRow> rows =
        Exec("UPDATE BATCHRUN SET STATE = $5, STARTED = $4, SERVER = $1, WORKER = $2, "
             "HEARTBEAT = " +
                 heartbeat +
                 ", CANCELREQ = 0 WHERE STATE = $3 AND ID = (SELECT ID FROM BATCHRUN "
                 "WHERE STATE = $3 ORDER BY ID LIMIT 1" +
                 lock + ") RETURNING " + kColumns,
             {serverName_, worker, RunStateText(TRunState::Queued), UtcNowText(),
              RunStateText(TRunState::Running)});
    if (rows.empty())
        return std::nullopt;
    return ToRecord(rows[0]);
}

// The state test keeps progress that arrives late from altering a run that has ended.
void TRunRepository::RecordProgress(int64_t id, const TRunProgress& progress) {
    Exec("UPDATE BATCHRUN SET CAPTION = $2, LABEL = $3, POSITION = $4, PROGRESSMAX = $5 "
         "WHERE ID = $1 AND STATE = $6",
         {std::to_string(id), progress.Caption, progress.Label, std::to_string(progress.Position),
          std::to_string(progress.Max), RunStateText(TRunState::Running)});
}

bool TRunRepository::Finish(int64_t id, const TRunOutcome& outcome) {
    return Finish(id, outcome, serverName_);
}

// The update's expressions see the row as it was, so REASON and ENDED in the CASE are those of the
// presumption although ENDED is set too. Without a reason of its own the run gets "server lost
// during the run (presumed at 2004-02-29T12:30:00.000Z), until its own server reported the end"; a
// reason "killed" would put "killed; " before it, and COALESCE keeps a NULL one from making the
// whole text NULL. The new reason no longer equals kServerLostReason, so a second Finish matches
// nothing and gives false.
bool TRunRepository::Finish(int64_t id, const TRunOutcome& outcome, const std::string& server) {
    const std::optional<std::string> exitStatus =
        outcome.ExitStatus ? std::optional(std::to_string(*outcome.ExitStatus)) : std::nullopt;
    // A run that another server presumed lost takes its real end; its reason keeps the
    // presumption and when it was made.
    return !Exec("UPDATE BATCHRUN SET STATE = $3, RESULTCODE = $4, RESULTMESSAGE = $5, "
                 "EXITSTATUS = $6, REASON = CASE WHEN STATE = $14 THEN CAST($7 AS TEXT) "
                 "ELSE COALESCE(CAST($7 AS TEXT) || '; ', '') || REASON || ' (presumed at ' || "
                 "ENDED || '), until its own server reported the end' END, ENDED = $8, "
                 "DURATIONMS = $9, COMMITS = $10, ROLLBACKS = $11, LOGFILE = $12 WHERE ID = $1 "
                 "AND SERVER = $2 AND (STATE = $14 OR (STATE = $15 AND REASON = $13)) "
                 "RETURNING ID",
                 {std::to_string(id), server, RunStateText(outcome.State), outcome.ResultCode,
                  outcome.ResultMessage, exitStatus, outcome.Reason,
                  outcome.Ended.empty() ? UtcNowText() : outcome.Ended,
                  std::to_string(outcome.DurationMs), std::to_string(outcome.Commits),
                  std::to_string(outcome.Rollbacks), outcome.LogFile, kServerLostReason,
                  RunStateText(TRunState::Running), RunStateText(TRunState::Failed)})
                .empty();
}

// The order follows a run's life: queued, running, ended. Each update tests the state itself, so a
// run claimed between the two statements is missed by the first and marked by the second. Asking
// again for a run still running gives Requested again.
TRunRepository::TCancel TRunRepository::Cancel(int64_t id) {
    const std::string idText = std::to_string(id);
    if (!Exec("UPDATE BATCHRUN SET STATE = $4, ENDED = $2, REASON = $3 WHERE ID = $1 "
              "AND STATE = $5 RETURNING ID",
              {idText, UtcNowText(), "cancelled before it started",
               RunStateText(TRunState::Cancelled), RunStateText(TRunState::Queued)})
             .empty())
        return TCancel::Dropped;
    if (!Exec("UPDATE BATCHRUN SET CANCELREQ = 1 WHERE ID = $1 AND STATE = $2 RETURNING ID",
              {idText, RunStateText(TRunState::Running)})
             .empty())
        return TCancel::Requested;
    // Neither update matched, so a row that exists has ended.
    return Find(id) ? TCancel::Ended : TCancel::Unknown;
}

// Reading does not clear the marks: a run is listed at every call until it leaves the running
// state, so the caller must accept the same id repeatedly.
std::vector<int64_t> TRunRepository::CancelRequests() {
    std::vector<int64_t> ids;
    for (const TRow& row : Exec("SELECT ID FROM BATCHRUN WHERE SERVER = $1 AND STATE = $2 "
                                "AND CANCELREQ = 1",
                                {serverName_, RunStateText(TRunState::Running)}))
        ids.push_back(std::stoll(row.at(0).value()));
    return ids;
}

void TRunRepository::Heartbeat(const std::vector<int64_t>& runs) {
    // Without runs the loop below would leave "}" alone, which is no array literal.
    if (engine_ != TEngine::Postgres || runs.empty())
        return;
    std::string ids;
    for (int64_t id : runs) {
        // Builds a PostgreSQL array literal passed as one parameter: runs 3, 7 and 12 give
        // "{3,7,12}", the closing brace being added in the call.
        ids += ids.empty() ? "{" : ",";
        ids += std::to_string(id);
    }
    Exec("UPDATE BATCHRUN SET HEARTBEAT = now() WHERE SERVER = $1 AND STATE = $3 AND "
         "ID = ANY($2::bigint[])",
         {serverName_, ids + "}", RunStateText(TRunState::Running)});
}

// With lostAfter 30 s, a heartbeat of 12:00:00 is too old once the database's clock has passed
// 12:00:30. This server's own runs are left out, however old their heartbeat. The reason recorded
// is the one Finish looks for, so the real end can still replace this one.
int TRunRepository::FailLostRuns(std::chrono::seconds lostAfter) {
    if (engine_ != TEngine::Postgres)
        return 0;
    return static_cast<int>(
        Exec("UPDATE BATCHRUN SET STATE = $5, REASON = $3, ENDED = $4 WHERE STATE = $6 "
             "AND SERVER <> $1 AND HEARTBEAT < now() - make_interval(secs => $2::int) "
             "RETURNING ID",
             {serverName_, std::to_string(lostAfter.count()), kServerLostReason, UtcNowText(),
              RunStateText(TRunState::Failed), RunStateText(TRunState::Running)})
            .size());
}

// Must run before this server's workers claim anything, since it cannot tell a run left behind
// from one under way.
int TRunRepository::FailRunsLeftRunning() {
    // "$1 = $1" holds for every row and keeps $1 in use, so both engines take the same parameter
    // list.
    const std::string mine = engine_ == TEngine::Postgres ? "SERVER = $1" : "$1 = $1";
    return static_cast<int>(
        Exec("UPDATE BATCHRUN SET STATE = $4, REASON = $2, ENDED = $3 "
             "WHERE STATE = $5 AND " +
                 mine + " RETURNING ID",
             {serverName_, kServerLostReason, UtcNowText(), RunStateText(TRunState::Failed),
              RunStateText(TRunState::Running)})
            .size());
}

bool TRunRepository::TLibraryState::operator<(const TLibraryState& other) const {
    using TTexts = std::pair<std::string_view, std::string_view>;
    // Compares the state's text, not its enumeration value, and only when the libraries are equal.
    // The views copy nothing and last only for the comparison.
    return TTexts(Library, RunStateText(State)) < TTexts(other.Library, RunStateText(other.State));
}

TRunRepository::TMetrics TRunRepository::ReadMetrics(const std::vector<int64_t>& durationBoundsMs) {
    TMetrics metrics;
    for (const TRow& row :
         Exec("SELECT LIBRARY, STATE, COUNT(*), SUM(COMMITS), SUM(ROLLBACKS) FROM BATCHRUN GROUP "
              "BY LIBRARY, STATE")) {
        const int64_t count = std::stoll(row.at(2).value_or("0"));
        const TRunState state = ParseRunState(row[1].value_or(""));
        metrics.RunsByLibraryState[{row[0].value_or(""), state}] = count;
        if (state == TRunState::Queued)
            metrics.Queued += count;
        // SUM gives NULL for a group in which no run has a figure yet, such as queued runs; that
        // adds 0.
        metrics.Commits += std::stoll(row[3].value_or("0"));
        metrics.Rollbacks += std::stoll(row[4].value_or("0"));
    }
    std::string buckets;
    // Each term counts the runs up to its bound, so the buckets are cumulative, and its trailing
    // ", " joins it to the next term or to COUNT(*).
    for (int64_t bound : durationBoundsMs)
        buckets += "SUM(CASE WHEN DURATIONMS <= " + std::to_string(bound) + " THEN 1 ELSE 0 END), ";
    // An aggregate without GROUP BY gives one row even when no run has a duration, so at(0) finds
    // it; its sums are then NULL and read as 0.
    const TRow row = Exec("SELECT " + buckets +
                          "COUNT(*), SUM(DURATIONMS) FROM BATCHRUN WHERE DURATIONMS IS NOT NULL")
                         .at(0);
    // The loop goes one past the bounds to take COUNT(*) as the last bucket. Bounds 1000 and 5000
    // with durations 400, 3000 and 9000 give the row 1, 2, 3, 12400: buckets 1, 2, 3 and a sum of
    // 12.4 seconds.
    for (size_t i = 0; i <= durationBoundsMs.size(); ++i)
        metrics.DurationBucketCounts.push_back(std::stoll(row.at(i).value_or("0")));
    metrics.DurationSumSeconds = std::stod(row.back().value_or("0")) / 1000.0;
    return metrics;
}
