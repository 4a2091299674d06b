// TOdbcConnection: the ODBC driver (SQL Server through FreeTDS, or PostgreSQL's ODBC driver).
#pragma once

#include "platform/db/Alias.h"
#include "platform/db/Dialect.h"
#include "platform/db/Driver.h"

#include <memory>

class TOdbcBlockFetch;

// The rows of one block that the PostgreSQL ODBC driver reads through a cursor.
inline constexpr int kOdbcFetchRows = 1000;

// The alias's ConnectionString with the login's database, user and password added. Its Dialect
// says what the engine behind the driver takes: MSSQL (the default) gets the statements as they
// are written, POSTGRESQL gets them translated as the PostgreSQL driver does, and the driver's
// statement-level rollback.
class TOdbcConnection : public TDbConnection {
public:
    TOdbcConnection(const TAlias& alias, const TLogin& login);
    ~TOdbcConnection() override;

    std::unique_ptr<TDbStatement> Prepare(const AnsiString& sql) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    // The engines behind it undo a failing statement only (PostgreSQL through its driver's
    // statement-level rollback).
    bool NeedsStatementSavepoints() const override { return false; }
    bool HoldsTransaction(const std::exception& failure) const override;
    void ExecuteDirect(std::string_view sql) override;

private:
    void SetAutoCommit(bool on);
    void EndTransaction(bool commit);

    void* env_ = nullptr; // SQLHENV
    void* dbc_ = nullptr; // SQLHDBC
    bool connected_ = false;
    // The engine aborts a transaction on a failing statement and the driver's statement-level
    // rollback undoes only the statement (PostgreSQL).
    bool statementRollback_ = false;
    bool inTransaction_ = false;
    std::unique_ptr<TSqlDialect> dialect_;
    std::unique_ptr<TOdbcBlockFetch> blockFetch_;
};
