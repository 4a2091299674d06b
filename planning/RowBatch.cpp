// TRowBatch: rows of one summary table waiting to be inserted, sent as multi-row statements.
#include "planning/RowBatch.h"

#include "platform/db/MultiRowInsert.h"

// Keeps rowInsert as a plain pointer without owning it, so that query has to outlive the batch.
TRowBatch::TRowBatch(TQuery* rowInsert, int columns, int mostRows)
    : rowInsert_(rowInsert), columns_(columns), mostRows_(static_cast<size_t>(mostRows)) {}

TRowBatch::~TRowBatch() = default;

size_t TRowBatch::Add(const Variant& values) {
    rows_.push_back(values);
    return rows_.size() - 1;
}

void TRowBatch::Clear() {
    rows_.clear();
    outcomes_.clear();
}

void TRowBatch::Queue(const TQueue& queue) {
    // Every outcome starts as nullptr, so a row counts as inserted unless its own callback or,
    // after a failed multi-row statement, SendOneByOne stores a failure.
    outcomes_.assign(rows_.size(), nullptr);
    failedStatements_.clear();
    size_t first = 0;
    while (first < rows_.size()) {
        // Doubles while the rows left and mostRows_ allow: 13 rows with a limit of 8 go as 8, 4
        // and 1.
        size_t count = 1;
        while (count * 2 <= rows_.size() - first && count * 2 <= mostRows_)
            count *= 2;
        QueueRows(queue, first, count);
        first += count;
    }
}

void TRowBatch::QueueRows(const TQueue& queue, size_t first, size_t count) {
    if (count == 1) {
        // The callback may run only when the queue is read and writes by index, so Clear must wait
        // until then.
        queue(rowInsert_, rows_[first],
              [this, first](std::exception_ptr failure) { outcomes_[first] = failure; });
        return;
    }
    // One flat array, row after row: with 21 columns and 4 rows it runs from 0 to 83, and column 5
    // of row 2 is at 47.
    Variant values =
        Variant::CreateArray({VarArrayBound{0, static_cast<int>(count) * columns_ - 1}});
    for (size_t r = 0; r < count; ++r)
        for (int c = 0; c < columns_; ++c)
            values[static_cast<int>(r) * columns_ + c] = rows_[first + r][c];
    // Which row failed, and why, only the rows on their own tell: Finish sends them.
    queue(BatchQuery(count), values, [this, first, count](std::exception_ptr failure) {
        if (failure != nullptr)
            failedStatements_.emplace_back(first, count);
    });
}

void TRowBatch::Finish(const TExec& exec) {
    for (const auto& [first, count] : failedStatements_)
        SendOneByOne(exec, first, count);
    failedStatements_.clear();
}

void TRowBatch::SendOneByOne(const TExec& exec, size_t first, size_t count) {
    for (size_t r = first; r < first + count; ++r) {
        try {
            exec(rowInsert_, rows_[r]);
        } catch (const std::exception&) {
            // The failure is kept and the loop goes on, so later rows still get their try.
            outcomes_[r] = std::current_exception();
        }
    }
}

TQuery* TRowBatch::BatchQuery(size_t rows) {
    AnsiString rowText;
    for (const AnsiString& line : rowInsert_->SQL().Lines())
        rowText += (rowText.empty() ? "" : "\n") + line;
    // A changed single-row text makes the prepared statements stale, so all are dropped and made
    // again on demand.
    if (rowText != rowText_) {
        rowText_ = rowText;
        batchQueries_.clear();
    }
    // The row count is itself the index, hence one slot more than rows.
    if (batchQueries_.size() <= rows)
        batchQueries_.resize(rows + 1);
    std::unique_ptr<TQuery>& query = batchQueries_[rows];
    if (query == nullptr) {
        query = std::make_unique<TQuery>(nullptr);
        query->SetDatabase(rowInsert_->Database());
        query->SQL().Add(MultiRowInsertText(rowText_, static_cast<int>(rows)));
        query->Prepare();
    }
    return query.get();
}
