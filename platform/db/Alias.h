// TAlias: a database alias of the machine hive and the login that goes with it.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/StringList.h"

enum class TDriverKind { Sqlite, Postgres, Odbc };

// Software\QVM\Vantrel\Aliases\<alias>: Driver SQLITE (Path: the directory of the database
// files), POSTGRESQL (ConnInfo: a libpq connection string without user and password) or ODBC
// (ConnectionString, and Dialect MSSQL, the default, or POSTGRESQL).
struct TAlias {
    AnsiString Name;
    TDriverKind Driver = TDriverKind::Sqlite;
    AnsiString Path;
    AnsiString ConnInfo;
    AnsiString ConnectionString;
    AnsiString Dialect;
};

// Raises EDBEngineError for an alias the hive does not hold or a driver it does not know.
TAlias ReadAlias(const AnsiString& aliasName);

// The "USER NAME=", "PASSWORD=" and "DATABASE NAME=" lines of a database's parameters.
struct TLogin {
    AnsiString UserName;
    AnsiString Password;
    AnsiString DatabaseName;
    // SQLite: make the default database file when there is none (the installation's tools);
    // otherwise it must exist, as every other database must.
    bool CreateDatabase = false;
};

TLogin ReadLogin(const TStrings& params);
