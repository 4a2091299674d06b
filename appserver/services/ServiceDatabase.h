// TServiceDatabase: the own database connection of a service object.
#pragma once

#include "platform/db/Database.h"
#include "platform/rtl/Variant.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TQuery;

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
    // their first appearance, and gives every row as its column values. The statement stays
    // prepared for the next call of the same text. A configuration that names no database
    // raises EOleError; engine errors raise EDBEngineError.
    std::vector<std::vector<Variant>> Rows(const AnsiString& sql,
                                           const std::vector<Variant>& paramValues = {});

    // What replaces "$$" before a table of the company database databaseName: "DB.." on the
    // main database's SQL Server form, "DB." when it is Oracle.
    AnsiString TablePrefix(const AnsiString& databaseName);

private:
    TDatabase& Connected();
    TQuery& PreparedQuery(const AnsiString& sql);

    std::unique_ptr<TDatabase> database_;
    // The prepared queries by their texts; a caller that sends ever new texts empties it now and
    // then instead of growing it. Declared after the database, so that they leave it first.
    std::map<AnsiString, std::unique_ptr<TQuery>> queries_;
    uint8_t mainDBKind_ = 0;
};
