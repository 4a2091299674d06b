// TPostgresConnection: the PostgreSQL driver over libpq.
#include "platform/db/PostgresDriver.h"

#include "platform/db/Alias.h"
#include "platform/db/Param.h"
#include "platform/db/PostgresConnect.h"
#include "platform/db/RowBuffer.h"
#include "platform/db/ValueText.h"
#include "platform/rtl/Environment.h"
#include "platform/rtl/Exceptions.h"

#include <charconv>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <libpq-fe.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Type identifiers of the server's built-in types (pg_type.oid).
enum : Oid {
    kBoolOid = 16,
    kInt8Oid = 20,
    kInt2Oid = 21,
    kInt4Oid = 23,
    kOidOid = 26,
    kFloat4Oid = 700,
    kFloat8Oid = 701,
    kDateOid = 1082,
    kTimestampOid = 1114,
    kTimestampTzOid = 1184,
    kNumericOid = 1700,
};

// Notices (such as "there is no transaction in progress") are informational; the driver reports
// what fails through errors only.
void IgnoreNotice(void*, const char*) {}

using TResultPtr = std::unique_ptr<PGresult, void (*)(PGresult*)>;

TResultPtr Own(PGresult* raw) {
    return TResultPtr(raw, &PQclear);
}

bool Failed(const PGresult* result) {
    ExecStatusType status = PQresultStatus(result);
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_SINGLE_TUPLE;
}

[[noreturn]] void RaiseResultError(const PGresult* result, PGconn* conn) {
    // A lost connection is told by the connection's message, which gathers the server's last
    // words and what the client saw of the loss.
    const char* primary = result != nullptr && PQstatus(conn) == CONNECTION_OK
                              ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)
                              : nullptr;
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    TDBError error;
    error.Message = Utf8ToAnsi(Trim(primary != nullptr ? primary : PQerrorMessage(conn)));
    error.SqlState = state != nullptr ? state : "";
    throw EDBEngineError({error});
}

// Reads the results of one command to the null result that ends them; gives the first failed
// one, else the last one (nullptr when there was none).
TResultPtr ReadCommandResults(PGconn* conn) {
    TResultPtr kept = Own(nullptr);
    while (PGresult* raw = PQgetResult(conn)) {
        TResultPtr result = Own(raw);
        if (kept == nullptr || !Failed(kept.get()))
            kept = std::move(result);
    }
    return kept;
}

// The count of rows a command reports; 0 for a command that reports none.
int64_t RowsOfCommand(PGresult* result) {
    const std::string_view text = PQcmdTuples(result);
    int64_t rows = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rows);
    return error == std::errc() ? rows : 0;
}

void SendOrRaise(PGconn* conn, int sent) {
    if (sent != 1)
        RaiseResultError(nullptr, conn);
}

int SendFixed(PGconn* conn, const std::string& sql) {
    return PQsendQueryParams(conn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
}

void ReportRoundTrips(uint64_t count) {
    const char* path = EnvironmentValue("VANTREL_DB_ROUND_TRIPS");
    if (path == nullptr || *path == 0)
        return;
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return; // the count only watches: a file that cannot be opened is no error of the run
    std::string line = "postgresql round trips: " + std::to_string(count) + "\n";
    // One write, so that the lines of several connections never interleave; a short write only
    // loses the count.
    [[maybe_unused]] ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

// The column's value into row: numbers, booleans and dates decoded, other texts as they came.
void AddColumn(const PGresult* result, int row, int column, TRowBuffer& into) {
    if (PQgetisnull(result, row, column)) {
        into.AddNull();
        return;
    }
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
    case kOidOid:
        into.AddInteger(std::strtoll(text, nullptr, 10));
        return;
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
        into.AddFloat(std::strtod(text, nullptr));
        return;
    case kBoolOid:
        into.AddBoolean(text[0] == 't');
        return;
    case kDateOid:
    case kTimestampOid:
    case kTimestampTzOid: {
        TDateTime value;
        if (ReadSqlDateTime(text, value)) {
            into.AddDateTime(value);
            return;
        }
        break;
    }
    default:
        break;
    }
    into.AddUtf8(std::string_view(text, static_cast<size_t>(PQgetlength(result, row, column))));
}

} // namespace

namespace vantrel_pg {

// The result of the last execution is either whole (one result holding every row) or a stream
// of one-row results, read as they are fetched; when the connection is needed for another
// command, the rest of the stream is read into memory first.
class TPostgresStatement : public TDbStatement {
public:
    TPostgresStatement(AnsiString sourceText, TPostgresConnection& connection, std::string name,
                       TEngineSql engineSql)
        : TDbStatement(std::move(sourceText)), connection_(connection), name_(std::move(name)),
          engineSql_(std::move(engineSql)) {}
    ~TPostgresStatement() override {
        CloseCursor();
        // A prepared statement that the server cannot drop now ends with the session.
        try {
            connection_.Exchange(
                [&](PGconn* conn) { return PQsendQuery(conn, ("DEALLOCATE " + name_).c_str()); },
                TPostgresConnection::TReply::Whole);
        } catch (const Exception&) {
        }
    }

    // Sends an execution with the values of params; it owns copies of them.
    std::function<int(PGconn*)> Sender(const TParams& params) const {
        auto texts =
            std::make_shared<std::vector<std::string>>(static_cast<size_t>(engineSql_.ParamCount));
        auto values = std::make_shared<std::vector<const char*>>(texts->size(), nullptr);
        for (size_t i = 0; i < texts->size(); ++i) {
            const TParam& param = *params.Items(static_cast<int>(i));
            if (param.IsNull())
                continue;
            (*texts)[i] = ParamText(param);
            (*values)[i] = (*texts)[i].c_str();
        }
        return [name = name_, texts, values](PGconn* conn) {
            return PQsendQueryPrepared(conn, name.c_str(), static_cast<int>(values->size()),
                                       values->data(), nullptr, nullptr, 0);
        };
    }

    void Execute(const TParams& params) override {
        CloseCursor();
        result_ = connection_.Exchange(Sender(params), TPostgresConnection::TReply::Execution);
        row_ = 0;
        streaming_ = PQresultStatus(result_.get()) == PGRES_SINGLE_TUPLE;
        if (streaming_)
            connection_.SetStreaming(this);
        columnNames_.clear();
        for (int i = 0; i < PQnfields(result_.get()); ++i)
            columnNames_.push_back(engineSql_.ColumnName(PQfname(result_.get(), i)));
        rowsAffected_ = PQnfields(result_.get()) > 0 ? 0 : RowsOfCommand(result_.get());
    }

    const std::string& EngineText() const override { return engineSql_.Text; }
    const std::vector<AnsiString>& ColumnNames() const override { return columnNames_; }

    bool Fetch(TRowBuffer& row) override {
        while (result_ == nullptr || row_ >= PQntuples(result_.get()))
            if (!NextResult())
                return false;
        row.Clear();
        for (size_t i = 0; i < columnNames_.size(); ++i)
            AddColumn(result_.get(), row_, static_cast<int>(i), row);
        ++row_;
        return true;
    }

    // A stream still running is read to its end and dropped: the connection serves one command
    // at a time.
    void CloseCursor() noexcept override {
        while (streaming_)
            TakeStreamResult();
        buffered_.clear();
        result_.reset();
    }

    // A statement that returns rows changes none.
    int64_t RowsAffected() const override { return rowsAffected_; }

    // Moves the rest of the stream into memory.
    void BufferRest() noexcept {
        while (streaming_)
            if (TResultPtr result = TakeStreamResult())
                buffered_.push_back(std::move(result));
    }

private:
    // The next result that holds rows: buffered, else from the stream. False at the end.
    bool NextResult() {
        if (!buffered_.empty()) {
            result_ = std::move(buffered_.front());
            buffered_.pop_front();
        } else if (streaming_) {
            result_ = TakeStreamResult();
        } else {
            return false;
        }
        row_ = 0;
        if (result_ == nullptr)
            return false;
        if (Failed(result_.get())) {
            TResultPtr failed = std::move(result_);
            RaiseResultError(failed.get(), connection_.Handle());
        }
        return true;
    }

    // One result of the stream: a row, or a failure; nullptr and the stream's end after the
    // last row.
    TResultPtr TakeStreamResult() noexcept {
        TResultPtr result = Own(PQgetResult(connection_.Handle()));
        if (result != nullptr && PQresultStatus(result.get()) == PGRES_SINGLE_TUPLE)
            return result;
        // The end of the rows (or their failure) is followed by the null result of the command.
        if (result != nullptr)
            ReadCommandResults(connection_.Handle());
        streaming_ = false;
        connection_.SetStreaming(nullptr);
        if (result != nullptr && Failed(result.get()))
            return result;
        return Own(nullptr);
    }

    TPostgresConnection& connection_;
    std::string name_;
    TEngineSql engineSql_;
    TResultPtr result_ = Own(nullptr);
    std::deque<TResultPtr> buffered_;
    bool streaming_ = false;
    std::vector<AnsiString> columnNames_;
    int row_ = 0;
    int64_t rowsAffected_ = 0;
};

} // namespace vantrel_pg

TPostgresConnection::TPostgresConnection(const AnsiString& connInfo, const TLogin& login) {
    try {
        conn_ = ConnectPostgres(AnsiToUtf8(connInfo), AnsiToUtf8(login.UserName),
                                AnsiToUtf8(login.Password), AnsiToUtf8(login.DatabaseName));
    } catch (const std::runtime_error& failure) {
        throw EDBEngineError(0, Utf8ToAnsi(failure.what()));
    }
    PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
}

TPostgresConnection::~TPostgresConnection() {
    ReportRoundTrips(roundTrips_);
    // The server rolls back an open transaction when the session ends.
    PQfinish(conn_);
}

std::unique_ptr<TDbStatement> TPostgresConnection::Prepare(const AnsiString& sql) {
    TEngineSql engineSql = dialect_.Translate(AnsiToUtf8(sql));
    std::string name = "vt_" + std::to_string(++statementCount_);
    Exchange(
        [&](PGconn* conn) {
            return PQsendPrepare(conn, name.c_str(), engineSql.Text.c_str(), engineSql.ParamCount,
                                 nullptr);
        },
        TReply::Whole);
    return std::make_unique<vantrel_pg::TPostgresStatement>(sql, *this, name, std::move(engineSql));
}

void TPostgresConnection::Commit() {
    // A COMMIT that fails ends the transaction on the server as well; the server answers a COMMIT
    // of an aborted transaction with a rollback instead of an error.
    TResultPtr result =
        Exchange([](PGconn* conn) { return PQsendQuery(conn, "COMMIT"); }, TReply::Whole);
    if (std::string_view(PQcmdStatus(result.get())) == "ROLLBACK")
        throw EDBEngineError(0, "The transaction was rolled back instead of committed");
}

// Asked once the statement's savepoint is rolled back: an aborted transaction, a closed
// connection or none at all can no longer commit what ran before the statement.
bool TPostgresConnection::HoldsTransaction(const std::exception&) const {
    return TransactionHeld();
}

bool TPostgresConnection::TransactionHeld() const {
    if (PQstatus(conn_) != CONNECTION_OK)
        return false;
    PGTransactionStatusType status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_ACTIVE;
}

void TPostgresConnection::ExecuteDirect(std::string_view sql) {
    const std::string text(sql);
    Exchange([&](PGconn* conn) { return PQsendQuery(conn, text.c_str()); }, TReply::Whole);
}

void TPostgresConnection::ReadStreamingRows() {
    if (streaming_ != nullptr)
        streaming_->BufferRest();
}

TResultPtr TPostgresConnection::Exchange(const std::function<int(PGconn*)>& send, TReply reply) {
    ReadStreamingRows();
    if (savepoint_ != TSavepoint::None)
        return ExchangeInPipeline(&send, reply == TReply::Execution);
    ReadQueued();
    SendOrRaise(conn_, send(conn_));
    ++roundTrips_;
    if (reply == TReply::Execution) {
        PQsetSingleRowMode(conn_);
        TResultPtr first = Own(PQgetResult(conn_));
        if (first == nullptr)
            RaiseResultError(nullptr, conn_);
        if (PQresultStatus(first.get()) == PGRES_SINGLE_TUPLE)
            return first;
        // No rows, or a failure: the command is over.
        ReadCommandResults(conn_);
        if (Failed(first.get()))
            RaiseResultError(first.get(), conn_);
        return first;
    }
    TResultPtr result = ReadCommandResults(conn_);
    if (result == nullptr || Failed(result.get()))
        RaiseResultError(result.get(), conn_);
    return result;
}

bool TPostgresConnection::QueueExecution(TDbStatement& statement, const TParams& params,
                                         TQueuedOutcome& outcome) {
    // A long queue would have the server wait on a client that is still sending.
    constexpr size_t kMostQueued = 64;
    if (queued_.size() >= kMostQueued)
        ReadQueued();
    queued_.push_back(
        {static_cast<vantrel_pg::TPostgresStatement&>(statement).Sender(params), outcome});
    return true;
}

void TPostgresConnection::ReadQueued() {
    if (!queued_.empty())
        ExchangeInPipeline(nullptr, false);
}

void TPostgresConnection::SendQueued(const TQueuedExecution& execution) {
    const std::string savepoint(kStatementSavepoint);
    SendOrRaise(conn_, SendFixed(conn_, "SAVEPOINT " + savepoint));
    SendOrRaise(conn_, execution.send(conn_));
    SendOrRaise(conn_, SendFixed(conn_, "RELEASE SAVEPOINT " + savepoint));
}

// The results of a queued execution's savepoint, statement and release: nullptr when all
// succeeded, else the first failure.
std::exception_ptr TPostgresConnection::ReadQueuedOutcome() {
    TResultPtr failed = Own(nullptr);
    for (int command = 0; command < 3; ++command) {
        TResultPtr result = ReadCommandResults(conn_);
        if (failed == nullptr && (result == nullptr || Failed(result.get())))
            failed = result != nullptr ? std::move(result)
                                       : Own(PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR));
    }
    if (failed == nullptr)
        return nullptr;
    try {
        RaiseResultError(failed.get(), conn_);
    } catch (...) {
        return std::current_exception();
    }
}

// Undoes a failed queued execution, whose savepoint is still set. The statement savepoint of the
// command being exchanged may be pending: this goes out alone.
void TPostgresConnection::RollBackQueuedFailure() {
    const std::string savepoint(kStatementSavepoint);
    const std::string sql =
        "ROLLBACK TO SAVEPOINT " + savepoint + "; RELEASE SAVEPOINT " + savepoint;
    // A savepoint that cannot be rolled back leaves the transaction lost, which HoldsTransaction
    // tells; the execution's own error is the one to report.
    if (PQsendQuery(conn_, sql.c_str()) != 1)
        return;
    ++roundTrips_;
    ReadCommandResults(conn_);
}

// What one pipelined round trip brought back: how many queued executions at the head succeeded
// before the first that failed, that failure, and the command's result and first failure.
struct TPostgresConnection::TPipelineReply {
    size_t succeeded = 0;
    std::exception_ptr queuedFailure;
    TResultPtr result = Own(nullptr);
    TResultPtr failed = Own(nullptr);
};

// The queued executions, then the savepoint (when still to be set), the command (when there is
// one) and the release (when asked for) go out together behind one sync, so that the server
// answers them in one reply, and are read together. A failure aborts everything after it up to
// the sync, so the savepoint stays set after a failed command and is rolled back by
// RunUnderStatementSavepoint. After a failed queued execution the rest is read and dropped;
// once the failure is undone, the rest goes out again, unless the transaction is lost: then the
// rest fails with its error.
TResultPtr TPostgresConnection::ExchangeInPipeline(const std::function<int(PGconn*)>* send,
                                                   bool release) {
    std::deque<TQueuedExecution> queued = std::move(queued_);
    queued_.clear();
    for (;;) {
        if (queued.empty() && send == nullptr)
            return Own(nullptr);
        TPipelineReply reply;
        try {
            reply = ExchangePipelineRound(queued, send, release);
        } catch (...) {
            // Nothing was read: the connection failed every execution sent.
            PQexitPipelineMode(conn_);
            std::exception_ptr failure = std::current_exception();
            for (TQueuedExecution& execution : queued)
                execution.outcome(failure);
            if (send != nullptr)
                throw;
            return Own(nullptr);
        }
        HandOnSuccesses(queued, reply.succeeded);
        if (reply.queuedFailure == nullptr) {
            if (send != nullptr && (reply.failed != nullptr || reply.result == nullptr))
                RaiseResultError(reply.failed.get(), conn_);
            return std::move(reply.result);
        }
        if (!UndoQueuedFailure(queued, reply.queuedFailure)) {
            if (send != nullptr)
                std::rethrow_exception(reply.queuedFailure);
            return Own(nullptr);
        }
    }
}

// Takes the first count executions off queued and tells each that it succeeded.
void TPostgresConnection::HandOnSuccesses(std::deque<TQueuedExecution>& queued, size_t count) {
    for (; count > 0; --count) {
        TQueuedOutcome outcome = std::move(queued.front().outcome);
        queued.pop_front();
        outcome(nullptr);
    }
}

// One round trip of ExchangeInPipeline: sends queued and the command, reads their results. A
// failure of the connection raises, with nothing read.
TPostgresConnection::TPipelineReply
TPostgresConnection::ExchangePipelineRound(const std::deque<TQueuedExecution>& queued,
                                           const std::function<int(PGconn*)>* send, bool release) {
    const bool setSavepoint = send != nullptr && savepoint_ == TSavepoint::Pending;
    if (PQenterPipelineMode(conn_) != 1)
        RaiseResultError(nullptr, conn_);
    for (const TQueuedExecution& execution : queued)
        SendQueued(execution);
    if (send != nullptr)
        SendCommand(*send, setSavepoint, release);
    SendOrRaise(conn_, PQpipelineSync(conn_));
    ++roundTrips_;
    TPipelineReply reply;
    for (size_t i = 0; i < queued.size(); ++i) {
        std::exception_ptr outcome = ReadQueuedOutcome();
        if (reply.queuedFailure == nullptr && outcome != nullptr)
            reply.queuedFailure = outcome;
        else if (reply.queuedFailure == nullptr)
            ++reply.succeeded;
    }
    if (send != nullptr)
        reply.result =
            ReadCommandReply(setSavepoint, release, reply.queuedFailure == nullptr, reply.failed);
    TResultPtr sync = Own(PQgetResult(conn_));
    if (PQexitPipelineMode(conn_) != 1)
        RaiseResultError(nullptr, conn_);
    return reply;
}

void TPostgresConnection::SendCommand(const std::function<int(PGconn*)>& send, bool setSavepoint,
                                      bool release) {
    const std::string savepoint(kStatementSavepoint);
    if (setSavepoint)
        SendOrRaise(conn_, SendFixed(conn_, "SAVEPOINT " + savepoint));
    SendOrRaise(conn_, send(conn_));
    if (release)
        SendOrRaise(conn_, SendFixed(conn_, "RELEASE SAVEPOINT " + savepoint));
}

// The results of what SendCommand sent; when keep is false (it ran in an aborted transaction)
// they are dropped. failed gets the first failure.
TResultPtr TPostgresConnection::ReadCommandReply(bool setSavepoint, bool release, bool keep,
                                                 TResultPtr& failed) {
    TResultPtr savepointResult = setSavepoint ? ReadCommandResults(conn_) : Own(nullptr);
    TResultPtr result = ReadCommandResults(conn_);
    TResultPtr releaseResult = release ? ReadCommandResults(conn_) : Own(nullptr);
    if (!keep)
        return Own(nullptr);
    if (setSavepoint && PQresultStatus(savepointResult.get()) == PGRES_COMMAND_OK)
        savepoint_ = TSavepoint::Open;
    if (savepoint_ == TSavepoint::Open && release &&
        PQresultStatus(releaseResult.get()) == PGRES_COMMAND_OK)
        savepoint_ = TSavepoint::None;
    for (TResultPtr* reply : {&savepointResult, &result, &releaseResult})
        if (failed == nullptr && *reply != nullptr && Failed(reply->get()))
            failed = std::move(*reply);
    return result;
}

// Undoes the failed execution at the head of queued and hands on its failure; false when the
// transaction is lost, after handing the same failure to the rest.
bool TPostgresConnection::UndoQueuedFailure(std::deque<TQueuedExecution>& queued,
                                            const std::exception_ptr& failure) {
    TQueuedOutcome outcome = std::move(queued.front().outcome);
    queued.pop_front();
    RollBackQueuedFailure();
    outcome(failure);
    if (TransactionHeld())
        return true;
    for (TQueuedExecution& execution : queued)
        execution.outcome(failure);
    return false;
}

void TPostgresConnection::RunUnderStatementSavepoint(const std::function<void()>& body) {
    savepoint_ = TSavepoint::Pending;
    try {
        body();
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        const bool open = savepoint_ == TSavepoint::Open;
        savepoint_ = TSavepoint::None;
        const std::string savepoint(kStatementSavepoint);
        try {
            if (open)
                ExecuteDirect("ROLLBACK TO SAVEPOINT " + savepoint + "; RELEASE SAVEPOINT " +
                              savepoint);
        } catch (const std::exception&) {
            // The statement's own error is the one to report; a transaction whose savepoint
            // cannot be rolled back is found lost by the caller.
        }
        std::rethrow_exception(failure);
    }
    const bool open = savepoint_ == TSavepoint::Open;
    savepoint_ = TSavepoint::None;
    if (open)
        ExecuteDirect("RELEASE SAVEPOINT " + std::string(kStatementSavepoint));
}
