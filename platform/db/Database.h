// TDatabase: the database session component (alias, login parameters, connection, transactions).
#pragma once

#include "platform/classes/Component.h"
#include "platform/db/Driver.h"
#include "platform/rtl/StringList.h"

#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class EDBEngineError;
class TQuery;
class TStatementCache;

// Connects through the alias named by AliasName, which the machine hive describes under
// Software\QVM\Vantrel\Aliases\<alias>; the login comes from the "USER NAME=", "PASSWORD=" and
// "DATABASE NAME=" lines of Params. Queries find the database by DatabaseName. Closing or
// destroying the database closes the queries linked to it and rolls back an open transaction.
class TDatabase : public TComponent {
public:
    explicit TDatabase(TComponent* owner);
    ~TDatabase() override;
    const char* ClassName() const override { return "TDatabase"; }

    // Changing the alias, the name or the login closes the database first.
    const AnsiString& AliasName() const { return aliasName_; }
    void SetAliasName(const AnsiString& aliasName);
    const AnsiString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const AnsiString& databaseName);
    TStringList& Params() { return params_; }
    const TStringList& Params() const { return params_; }
    // A server shows no login dialog and has one session per library: both settings are kept
    // for the components that set them and change nothing.
    bool LoginPrompt() const { return loginPrompt_; }
    void SetLoginPrompt(bool loginPrompt) { loginPrompt_ = loginPrompt; }
    bool HandleShared() const { return handleShared_; }
    void SetHandleShared(bool handleShared) { handleShared_ = handleShared; }

    // Connection failures (unknown alias, missing files, refused login) raise EDBEngineError.
    void Open();
    void Close();
    bool Connected() const { return connection_ != nullptr; }
    void SetConnected(bool connected);

    // A transaction spans the statements of every query on this database until Commit or
    // Rollback. Inside it a failing statement undoes only itself. Starting a second one, or
    // ending none, raises EDatabaseError. Starting one first reads the open queries to their
    // end, so that none keeps a read snapshot from before it.
    //
    // A transaction the engine ended by itself after a failing statement (a full disk, a lost
    // connection) is lost: every later statement in it raises at once the engine's error of
    // that statement, so that none runs on its own outside the transaction; Commit raises the
    // same error and ends it; Rollback ends it without raising.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }
    bool TransactionLost() const { return lostReason_ != nullptr; }

    // Executions queued by TQuery::ExecSQLQueued have their outcomes read and handed on, in
    // their order, here, before every other statement, and before a commit, a rollback or
    // closing.
    void ReadQueuedResults();

    // The queries open on this database. Closing one takes it out of the list; CloseDataSets
    // closes them all.
    int DataSetCount() const;
    TQuery* DataSets(int index) const;
    void CloseDataSets();

private:
    friend class TQuery;
    // A prepared statement for the text: the cached one when an earlier query released it.
    std::unique_ptr<TDbStatement> AcquireStatement(const AnsiString& sql);
    // The statement for the text when one is prepared already, else nullptr.
    std::unique_ptr<TDbStatement> CachedStatement(const AnsiString& sql);
    // Queues the execution inside a transaction on an engine that can; false when it is to run
    // at once.
    bool QueueExecution(TDbStatement& statement, const TParams& params,
                        const TQueuedOutcome& outcome);
    void ReleaseStatement(std::unique_ptr<TDbStatement> statement);
    // Runs one statement's preparation and execution so that, inside a transaction, its failure
    // leaves the transaction as it was before the statement.
    void RunStatement(const std::function<void()>& body);
    void RunUnderSavepoint(const std::function<void()>& body);
    void Link(TQuery* query);
    void Unlink(TQuery* query);

    void CheckConnected() const;
    void CheckInTransaction() const;
    void ReadOpenDataSetsToTheEnd();
    void EndTransaction(bool commit);
    void CheckTransactionNotLost() const;
    void NoteStatementFailure(std::exception_ptr failure);
    void EndLostTransaction();

    AnsiString aliasName_;
    AnsiString databaseName_;
    TStringList params_;
    bool loginPrompt_ = true;
    bool handleShared_ = false;
    bool inTransaction_ = false;
    std::unique_ptr<EDBEngineError> lostReason_; // the error that ended a lost transaction
    std::vector<TQuery*> dataSets_;
    std::unique_ptr<TDbConnection> connection_;
    std::unique_ptr<TStatementCache> cache_;
};
