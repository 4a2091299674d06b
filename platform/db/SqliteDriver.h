// TSqliteConnection: the SQLite driver, one database file per database name.
#pragma once

#include "platform/db/Driver.h"
#include "platform/db/SqliteDialect.h"

#include <map>
#include <set>
#include <string>

struct sqlite3;

// The engine's memory for each database file of a connection, in MB.
struct TSqliteMemory {
    int CacheMB = 2;
    int MapMB = 0;
};

// The default database is the existing file <directory>/<databaseName>.db (made when missing
// only when asked to); a qualifier COMP01 in a statement is the existing file
// <directory>/COMP01.db, attached under that name when a statement first needs it. Every file runs
// in WAL mode, so a second connection reads while a transaction is open here.
class TSqliteConnection : public TDbConnection {
public:
    TSqliteConnection(const std::string& directory, const AnsiString& databaseName,
                      bool create = false, TSqliteMemory memory = {});
    ~TSqliteConnection() override;

    std::unique_ptr<TDbStatement> Prepare(const AnsiString& sql) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool NeedsStatementSavepoints() const override { return false; }
    bool HoldsTransaction(const std::exception& failure) const override;
    void ExecuteDirect(std::string_view sql) override;

private:
    std::string SchemaFor(const std::string& qualifier);
    void Attach(const std::string& qualifier);
    bool HasColumn(const std::string& schema, const std::string& table, const std::string& column);
    void UseWal(const std::string& schema);
    void SizeMemory(const std::string& schema);
    std::string JournalMode(const std::string& pragma);

    sqlite3* db_ = nullptr;
    std::string directory_;
    std::string databaseName_;                             // UTF-8
    std::set<std::string> attached_;                       // upper case
    std::map<std::string, std::set<std::string>> columns_; // "SCHEMA.TABLE" -> upper-case names
    TSqliteDialect dialect_;
    TSqliteMemory memory_;
};
