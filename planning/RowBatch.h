// TRowBatch: rows of one summary table waiting to be inserted, sent as multi-row statements.
#pragma once

#include "platform/db/Query.h"
#include "platform/rtl/Variant.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TRowBatch {
public:
    // Runs a query with one value per parameter, raising what the statement raises.
    using TExec = std::function<void(TQuery* query, const Variant& values)>;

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
    // Inserts the queued rows, in statements of a power of two of rows each, so that few texts
    // are ever prepared. A statement that fails has undone itself (the engine's statement-level
    // rollback, or its savepoint), and its rows then go one at a time: each row's outcome is the
    // one it has on its own.
    void Send(const TExec& exec);
    // After Send: nullptr when the row went in, else its failure.
    const std::exception_ptr& Outcome(size_t row) const { return outcomes_[row]; }
    void Clear();

private:
    void SendRows(const TExec& exec, size_t first, size_t count);
    void SendOneByOne(const TExec& exec, size_t first, size_t count);
    TQuery* BatchQuery(size_t rows);

    TQuery* rowInsert_;
    int columns_;
    size_t mostRows_;
    AnsiString rowText_; // the single-row text the batch queries were made from
    std::vector<std::unique_ptr<TQuery>> batchQueries_; // by row count, made when first needed
    std::vector<Variant> rows_;
    std::vector<std::exception_ptr> outcomes_;
};
