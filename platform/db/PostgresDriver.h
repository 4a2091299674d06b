// TPostgresConnection: the PostgreSQL driver over libpq.
#pragma once

#include "platform/db/Alias.h"
#include "platform/db/Driver.h"
#include "platform/db/PostgresDialect.h"

#include <deque>
#include <functional>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace vantrel_pg {
class TPostgresStatement;
}

// The default database is the login's database; a qualifier in a statement names a schema.
// Parameters go untyped, as texts, so that the server infers their types from the statement.
// A statement outside a statement savepoint streams its rows (single-row mode), so that a large
// result never sits in memory whole; a statement under one is sent in one round trip with the
// savepoint and its release (pipeline mode) and its result read whole. Queued executions wait in
// the client until the next command, and go out in the same round trip ahead of it (or alone
// when their outcomes are asked for). When VANTREL_DB_ROUND_TRIPS
// names a file, a connection appends "postgresql round trips: N" to it when it closes.
class TPostgresConnection : public TDbConnection {
public:
    TPostgresConnection(const AnsiString& connInfo, const TLogin& login);
    ~TPostgresConnection() override;

    std::unique_ptr<TDbStatement> Prepare(const AnsiString& sql) override;
    void StartTransaction() override { ExecuteDirect("BEGIN"); }
    void Commit() override;
    void Rollback() override { ExecuteDirect("ROLLBACK"); }
    bool NeedsStatementSavepoints() const override { return true; }
    bool HoldsTransaction(const std::exception& failure) const override;
    void ExecuteDirect(std::string_view sql) override;
    void RunUnderStatementSavepoint(const std::function<void()>& body) override;
    bool QueueExecution(TDbStatement& statement, const TParams& params,
                        TQueuedOutcome& outcome) override;
    void ReadQueued() override;

    // How a command's reply is read by Exchange.
    enum class TReply {
        Whole,     // read to its end
        Execution, // a statement's execution: under a statement savepoint read to its end with
                   // the savepoint's release in the same round trip, else only its first result,
                   // the statement streaming the rest (single-row mode)
    };
    // Sends the command that send queues on the connection and reads its reply; a statement
    // savepoint still to be set goes first in the same round trip. An engine error raises
    // EDBEngineError. Before anything is sent, the rows of a streaming statement are read into
    // its memory. For the statements of this driver.
    std::unique_ptr<PGresult, void (*)(PGresult*)> Exchange(const std::function<int(PGconn*)>& send,
                                                            TReply reply);
    // The streaming statement, or nullptr; the connection serves it until it says it is done.
    void SetStreaming(vantrel_pg::TPostgresStatement* statement) { streaming_ = statement; }
    PGconn* Handle() const { return conn_; }
    void CountRoundTrip() { ++roundTrips_; }

private:
    enum class TSavepoint { None, Pending, Open };

    // An execution waiting to be sent; send owns the values it sends.
    struct TQueuedExecution {
        std::function<int(PGconn*)> send;
        TQueuedOutcome outcome;
    };
    struct TPipelineReply;

    std::unique_ptr<PGresult, void (*)(PGresult*)>
    ExchangeInPipeline(const std::function<int(PGconn*)>* send, bool release);
    TPipelineReply ExchangePipelineRound(const std::deque<TQueuedExecution>& queued,
                                         const std::function<int(PGconn*)>* send, bool release);
    void SendQueued(const TQueuedExecution& execution);
    void SendCommand(const std::function<int(PGconn*)>& send, bool setSavepoint, bool release);
    std::unique_ptr<PGresult, void (*)(PGresult*)>
    ReadCommandReply(bool setSavepoint, bool release, bool keep,
                     std::unique_ptr<PGresult, void (*)(PGresult*)>& failed);
    static void HandOnSuccesses(std::deque<TQueuedExecution>& queued, size_t count);
    bool UndoQueuedFailure(std::deque<TQueuedExecution>& queued, const std::exception_ptr& failure);
    std::exception_ptr ReadQueuedOutcome();
    void RollBackQueuedFailure();
    bool TransactionHeld() const;
    void ReadStreamingRows();

    PGconn* conn_ = nullptr;
    int statementCount_ = 0;
    TPostgresDialect dialect_{TPlaceholderStyle::Dollar};
    TSavepoint savepoint_ = TSavepoint::None;
    vantrel_pg::TPostgresStatement* streaming_ = nullptr;
    std::deque<TQueuedExecution> queued_;
    uint64_t roundTrips_ = 0;
};
