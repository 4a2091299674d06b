// TDatabase: the database session component (alias, login parameters, connection, transactions).
#include "platform/db/Database.h"

#include "platform/db/Connect.h"
#include "platform/db/Driver.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/StatementCache.h"
#include "platform/db/StatementTrace.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The failure as an engine error, keeping the engine's own messages.
std::unique_ptr<EDBEngineError> EngineErrorOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const EDBEngineError& error) {
        return std::make_unique<EDBEngineError>(error.Errors);
    } catch (const std::exception& error) {
        return std::make_unique<EDBEngineError>(0, error.what());
    } catch (...) {
        return std::make_unique<EDBEngineError>(0, "Unknown error");
    }
}

} // namespace

TDatabase::TDatabase(TComponent* owner)
    : TComponent(owner), cache_(std::make_unique<TStatementCache>()) {
    Session().Add(this);
}

TDatabase::~TDatabase() {
    try {
        Close();
    } catch (const Exception&) {
        // Destroying never throws: a rollback that fails here fails because the connection is
        // gone, and the engine ends the transaction with it.
    }
    Session().Remove(this);
}

void TDatabase::SetAliasName(const AnsiString& aliasName) {
    if (aliasName == aliasName_)
        return;
    Close();
    aliasName_ = aliasName;
}

void TDatabase::SetDatabaseName(const AnsiString& databaseName) {
    if (databaseName == databaseName_)
        return;
    Close();
    databaseName_ = databaseName;
}

void TDatabase::Open() {
    if (connection_ != nullptr)
        return;
    connection_ = ConnectDatabase(ReadAlias(aliasName_), ReadLogin(params_));
}

void TDatabase::Close() {
    if (connection_ == nullptr)
        return;
    connection_->ReadQueued();
    std::vector<TQuery*> queries = std::move(dataSets_);
    dataSets_.clear();
    for (TQuery* query : queries)
        query->DatabaseClosing();
    cache_->Clear();
    std::unique_ptr<TDbConnection> connection = std::move(connection_);
    if (TStatementTrace* trace = TStatementTrace::Active())
        trace->ConnectionEvent(TTraceRecord::Close, *connection);
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    if (lostReason_ != nullptr) {
        // Closing the connection ends whatever the engine still holds of it.
        lostReason_.reset();
        return;
    }
    connection->Rollback();
}

void TDatabase::SetConnected(bool connected) {
    if (connected)
        Open();
    else
        Close();
}

void TDatabase::CheckConnected() const {
    if (connection_ == nullptr)
        throw EDatabaseError("Database " + databaseName_ + " is not connected");
}

void TDatabase::CheckInTransaction() const {
    CheckConnected();
    if (!inTransaction_)
        throw EDatabaseError("Database " + databaseName_ + " has no transaction open");
}

void TDatabase::StartTransaction() {
    CheckConnected();
    if (inTransaction_)
        throw EDatabaseError("Database " + databaseName_ + " has a transaction open already");
    ReadOpenDataSetsToTheEnd();
    connection_->StartTransaction();
    inTransaction_ = true;
    if (TStatementTrace* trace = TStatementTrace::Active())
        trace->ConnectionEvent(TTraceRecord::Begin, *connection_);
}

// An open query whose rows the engine still streams holds the read snapshot it began on; an
// engine such as SQLite cannot turn that connection into a writer once another connection has
// committed since, and refuses at once with "database is locked" instead of waiting. The query
// keeps every row it reads here, so it goes on as if nothing happened.
void TDatabase::ReadOpenDataSetsToTheEnd() {
    for (TQuery* query : dataSets_)
        if (query->Active())
            query->FetchAll();
}

void TDatabase::EndTransaction(bool commit) {
    ReadQueuedResults();
    CheckInTransaction();
    if (lostReason_ != nullptr) {
        std::unique_ptr<EDBEngineError> reason = std::move(lostReason_);
        EndLostTransaction();
        if (commit)
            throw EDBEngineError(reason->Errors);
        return;
    }
    inTransaction_ = false;
    if (TStatementTrace* trace = TStatementTrace::Active())
        trace->ConnectionEvent(commit ? TTraceRecord::Commit : TTraceRecord::Rollback,
                               *connection_);
    if (commit)
        connection_->Commit();
    else
        connection_->Rollback();
}

// The engine holds no transaction, or one that can only be rolled back; its rollback may fail
// (no transaction, no connection), which changes nothing: the work is gone either way.
void TDatabase::EndLostTransaction() {
    inTransaction_ = false;
    if (TStatementTrace* trace = TStatementTrace::Active())
        trace->ConnectionEvent(TTraceRecord::Rollback, *connection_);
    try {
        connection_->Rollback();
    } catch (const std::exception&) {
        // Ignored on purpose, as said above.
    }
}

void TDatabase::CheckTransactionNotLost() const {
    if (lostReason_ != nullptr)
        throw EDBEngineError(lostReason_->Errors);
}

// Marks the transaction lost when the engine no longer holds it after the failed statement.
void TDatabase::NoteStatementFailure(std::exception_ptr failure) {
    if (!inTransaction_ || lostReason_ != nullptr || connection_ == nullptr)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        if (connection_->HoldsTransaction(error))
            return;
    } catch (...) {
        if (connection_->HoldsTransaction(std::runtime_error("Unknown error")))
            return;
    }
    lostReason_ = EngineErrorOf(failure);
}

void TDatabase::Commit() {
    EndTransaction(true);
}
void TDatabase::Rollback() {
    EndTransaction(false);
}

TQuery* TDatabase::DataSets(int index) const {
    int seen = 0;
    for (TQuery* query : dataSets_)
        if (query->Active() && seen++ == index)
            return query;
    throw EDatabaseError("Dataset index out of range (" + std::to_string(index) + ")");
}

int TDatabase::DataSetCount() const {
    return static_cast<int>(
        std::count_if(dataSets_.begin(), dataSets_.end(), [](TQuery* q) { return q->Active(); }));
}

void TDatabase::CloseDataSets() {
    for (TQuery* query : dataSets_)
        query->Close();
}

std::unique_ptr<TDbStatement> TDatabase::AcquireStatement(const AnsiString& sql) {
    CheckConnected();
    std::unique_ptr<TDbStatement> statement = cache_->Take(sql);
    if (statement != nullptr)
        return statement;
    statement = connection_->Prepare(sql);
    if (TStatementTrace* trace = TStatementTrace::Active())
        trace->Prepared(*statement, *connection_);
    return statement;
}

std::unique_ptr<TDbStatement> TDatabase::CachedStatement(const AnsiString& sql) {
    CheckConnected();
    return cache_->Take(sql);
}

bool TDatabase::QueueExecution(TDbStatement& statement, const TParams& params,
                               const TQueuedOutcome& outcome) {
    CheckConnected();
    // In a lost transaction the statement raises its error at once.
    if (!inTransaction_ || lostReason_ != nullptr)
        return false;
    TQueuedOutcome noted = [this, outcome](std::exception_ptr failure) {
        if (failure != nullptr)
            NoteStatementFailure(failure);
        outcome(failure);
    };
    return connection_->QueueExecution(statement, params, noted);
}

void TDatabase::ReadQueuedResults() {
    if (connection_ != nullptr)
        connection_->ReadQueued();
}

void TDatabase::ReleaseStatement(std::unique_ptr<TDbStatement> statement) {
    if (connection_ != nullptr)
        cache_->Put(std::move(statement));
}

void TDatabase::RunStatement(const std::function<void()>& body) {
    CheckConnected();
    CheckTransactionNotLost();
    try {
        RunUnderSavepoint(body);
    } catch (...) {
        NoteStatementFailure(std::current_exception());
        throw;
    }
}

void TDatabase::RunUnderSavepoint(const std::function<void()>& body) {
    if (!inTransaction_ || !connection_->NeedsStatementSavepoints()) {
        body();
        return;
    }
    connection_->RunUnderStatementSavepoint(body);
}

void TDatabase::Link(TQuery* query) {
    dataSets_.push_back(query);
}

void TDatabase::Unlink(TQuery* query) {
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), query), dataSets_.end());
}
