// TRowBatch: rows of one summary table waiting to be inserted, sent as multi-row statements.
#pragma once

#include "platform/db/Query.h"
#include "platform/rtl/Variant.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TRowBatch {
public:
    // Runs a query with one value per parameter, raising what the statement raises.
    using TExec = std::function<void(TQuery* query, const Variant& values)>;
    // Runs it queued (TQuery::ExecSQLQueued): outcome gets nullptr or the statement's failure,
    // at once or when the database reads its queue.
    using TQueue =
        std::function<void(TQuery* query, const Variant& values, const TQueuedOutcome& outcome)>;

    // rowInsert holds the single-row INSERT as it runs (table prefix resolved, audit columns
    // added). The multi-row statements run on queries of the batch's own, on rowInsert's
    // database, one per row count, so that each keeps its text and prepared statement. At most
    // mostRows rows go in one statement.
    TRowBatch(TQuery* rowInsert, int columns, int mostRows);
    ~TRowBatch();

    size_t Count() const { return rows_.size(); }
    size_t MostRows() const { return mostRows_; }
    void SetMostRows(int mostRows) { mostRows_ = static_cast<size_t>(mostRows); }
    // Queues a copy of the row's values (one per column); gives the row's number in the batch.
    size_t Add(const Variant& values);
    // Queues the statements of the rows, each of a power of two of rows, so that few texts are
    // ever prepared, and all go to the engine together when the database reads its queue. A
    // statement that fails has undone itself (the engine's statement-level rollback, or its
    // savepoint); Finish, once the queue is read, sends its rows one at a time, so that each
    // row's outcome is the one it has on its own.
    void Queue(const TQueue& queue);
    void Finish(const TExec& exec);
    // After Finish: nullptr when the row went in, else its failure.
    const std::exception_ptr& Outcome(size_t row) const { return outcomes_[row]; }
    void Clear();

private:
    void QueueRows(const TQueue& queue, size_t first, size_t count);
    void SendOneByOne(const TExec& exec, size_t first, size_t count);
    TQuery* BatchQuery(size_t rows);

    TQuery* rowInsert_;
    int columns_;
    size_t mostRows_;
    AnsiString rowText_; // the single-row text the batch queries were made from
    std::vector<std::unique_ptr<TQuery>> batchQueries_; // by row count, made when first needed
    std::vector<Variant> rows_;
    std::vector<std::exception_ptr> outcomes_;
    std::vector<std::pair<size_t, size_t>> failedStatements_; // first row and count
};
