// TRawConnection: a connection straight on an engine's C API, for the engine-only references.
#pragma once

#include "bench/plan/TraceReader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What an ideal caller does with an engine: statements prepared once and run again with new
// values, results read column by column. Failures of Run, Number and Prepare raise
// std::runtime_error with the engine's message.
class TRawConnection {
public:
    virtual ~TRawConnection() = default;

    // Runs a statement without parameters whose result, if any, is not read.
    virtual void Run(const std::string& sql) = 0;
    // Deletes every row of a table, leaving it as a fresh table would be for the next run.
    virtual void EmptyTable(const std::string& table) = 0;
    // The first column of the first row of a query, as a whole number.
    virtual int64_t Number(const std::string& sql) = 0;
    // A handle of the prepared statement, valid while the connection lives.
    virtual int Prepare(std::string_view sql) = 0;
    // Binds the values to the placeholders 1, 2, ..., runs the statement and reads every column
    // of the first `rows` rows of its result. False when the engine rejects the statement, which
    // then leaves an open transaction as it was before the statement.
    virtual bool Execute(int statement, const std::vector<TTraceValueView>& values,
                         uint32_t rows) = 0;
    // Lets the prepared statement go; its handle is not used again.
    virtual void Finalize(int statement) = 0;
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

// The SQLite database <directory>/<databaseName>.db, with every other database file of the
// directory attached under its name (COMP01.db as COMP01), in the layer's settings: a page cache
// of cacheMB and a memory map of mapMB for every file.
std::unique_ptr<TRawConnection> ConnectRawSqlite(const std::string& directory,
                                                 const std::string& databaseName, int cacheMB,
                                                 int mapMB);
// A PostgreSQL database; connInfo is a libpq connection string without the login.
std::unique_ptr<TRawConnection> ConnectRawPostgres(const std::string& connInfo,
                                                   const std::string& user,
                                                   const std::string& password,
                                                   const std::string& databaseName);
// The login's database of the installation that the process's VANTREL_REGISTRY describes (its
// main alias and login from VantrelS.ini), reached as the database layer reaches it.
std::unique_ptr<TRawConnection> ConnectInstallation();
