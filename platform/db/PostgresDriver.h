// TPostgresConnection: the PostgreSQL driver over libpq.
#pragma once

#include "platform/db/Alias.h"
#include "platform/db/Driver.h"
#include "platform/db/PostgresDialect.h"

typedef struct pg_conn PGconn;

// The default database is the login's database; a qualifier in a statement names a schema.
// Parameters go untyped, as texts, so that the server infers their types from the statement.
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

private:
    PGconn* conn_ = nullptr;
    int statementCount_ = 0;
    TPostgresDialect dialect_{TPlaceholderStyle::Dollar};
};
