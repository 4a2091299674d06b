// TDbConnection and TDbStatement: what every database driver offers the session and queries.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TParams;
class TRowBuffer;

// The outcome of a queued execution: nullptr when it succeeded, else its failure.
using TQueuedOutcome = std::function<void(std::exception_ptr failure)>;

// One statement prepared by an engine, used by one query at a time.
class TDbStatement {
public:
    explicit TDbStatement(AnsiString sourceText) : sourceText_(std::move(sourceText)) {}
    TDbStatement(const TDbStatement&) = delete;
    TDbStatement& operator=(const TDbStatement&) = delete;
    virtual ~TDbStatement() = default;

    // The text of the suite's SQL it was prepared from (the statement cache's key).
    const AnsiString& SourceText() const { return sourceText_; }
    // The statement as the engine runs it (UTF-8, with the engine's placeholders).
    virtual const std::string& EngineText() const = 0;

    // Runs the statement with the values of params, which are in the order of the statement's
    // parameter names. Rows of a result wait to be fetched.
    virtual void Execute(const TParams& params) = 0;
    // The field names of the last execution's result; empty when it gave no rows set.
    virtual const std::vector<AnsiString>& ColumnNames() const = 0;
    // The next row of the result into row, its cells as the engine gave them (texts in the
    // engine's encoding), so that only the values a reader asks for are converted; false after
    // the last one, leaving row as it was.
    virtual bool Fetch(TRowBuffer& row) = 0;
    // Ends the result, so that the statement holds no engine resources until it runs again.
    virtual void CloseCursor() noexcept = 0;
    virtual int64_t RowsAffected() const = 0;

private:
    AnsiString sourceText_;
};

// One connection to an engine. Closing it (destroying the object) never throws and undoes an
// open transaction.
class TDbConnection {
public:
    TDbConnection() = default;
    TDbConnection(const TDbConnection&) = delete;
    TDbConnection& operator=(const TDbConnection&) = delete;
    virtual ~TDbConnection() = default;

    // Translates the text for the engine and prepares it.
    virtual std::unique_ptr<TDbStatement> Prepare(const AnsiString& sql) = 0;
    virtual void StartTransaction() = 0;
    // A commit that fails leaves no transaction open: it is rolled back, then the error raised.
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // True when a failing statement aborts the whole transaction, so that every statement inside
    // a transaction runs under a savepoint.
    virtual bool NeedsStatementSavepoints() const = 0;
    // After failure, a statement's error inside a transaction: whether the engine still holds
    // that transaction, able to commit. An engine may end it by itself on some errors (a full
    // disk, a lost connection, a deadlock), and later statements would then run on their own.
    virtual bool HoldsTransaction(const std::exception& failure) const = 0;
    // Runs a fixed ASCII statement of the layer itself (savepoints).
    virtual void ExecuteDirect(std::string_view sql) = 0;
    // Runs body, which prepares one statement when needed and executes it as its last step,
    // under the savepoint kStatementSavepoint: when body fails, what it did is undone and the
    // transaction is as it was before. A driver may send the savepoint and its release with the
    // statement itself.
    virtual void RunUnderStatementSavepoint(const std::function<void()>& body);
    // Inside a transaction: queues the prepared statement's execution with the values of params
    // under its own statement savepoint and returns true, or returns false when the engine runs
    // statements one at a time. ReadQueued reads the outcomes of the queued executions in their
    // order and hands each to its outcome; every other call of the connection reads them first.
    // An outcome runs no statements on the connection and does not throw.
    virtual bool QueueExecution(TDbStatement&, const TParams&, TQueuedOutcome&) { return false; }
    virtual void ReadQueued() {}

    static constexpr std::string_view kStatementSavepoint = "vt_statement";
};
