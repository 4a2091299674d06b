// TServiceDatabase: the own database connection of a service object.
#pragma once

#include "platform/db/Database.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// The main database of the server configuration ("VantrelS.ini": alias, user name, password,
// database name), connected on the first statement and kept for the life of the object. The
// service objects read through it while a batch job holds its own session, as the application
// server's services have their own connections.
class TServiceDatabase {
public:
    TServiceDatabase();
    ~TServiceDatabase();
    TServiceDatabase(const TServiceDatabase&) = delete;
    TServiceDatabase& operator=(const TServiceDatabase&) = delete;

    // Runs a statement that returns rows, with the values of its parameters in the order of
    // their first appearance, and gives every row as its column values. A configuration that
    // names no database raises EOleError; engine errors raise EDBEngineError.
    std::vector<std::vector<Variant>> Rows(const AnsiString& sql,
                                           std::initializer_list<Variant> paramValues = {});

    // What replaces "$$" before a table of the company database databaseName: "DB.." on the
    // main database's SQL Server form, "DB." when it is Oracle.
    AnsiString TablePrefix(const AnsiString& databaseName);

private:
    TDatabase& Connected();

    std::unique_ptr<TDatabase> database_;
    uint8_t mainDBKind_ = 0;
};
