// TAlias: a database alias of the machine hive and the login that goes with it.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/StringList.h"

enum class TDriverKind { Sqlite, Postgres, Odbc };

// Software\QVM\Vantrel\Aliases\<alias>: Driver SQLITE (Path: the directory of the database
// files), POSTGRESQL (ConnInfo: a libpq connection string without user and password) or ODBC
// (ConnectionString, and Dialect MSSQL, the default, or POSTGRESQL). An SQLite alias may size
// the engine's memory for each database file: CacheMB, its page cache, and MapMB, how much of
// the file the engine reads through a memory map instead of copying pages in (0: none).
struct TAlias {
    AnsiString Name;
    TDriverKind Driver = TDriverKind::Sqlite;
    AnsiString Path;
    AnsiString ConnInfo;
    AnsiString ConnectionString;
    AnsiString Dialect;
    int CacheMB = kDefaultCacheMB;
    int MapMB = kDefaultMapMB;

    // Measured on a company of a million plan rows (a 400 MB file that the system keeps in its
    // file cache): caches of 2 to 64 MB and a map of 1 GB ran alike, while each MB of cache or
    // mapped file counts in the process's memory. The default is the engine's own 2 MB and no
    // map; a file that the system cannot keep in its cache is where a larger cache pays.
    static constexpr int kDefaultCacheMB = 2;
    static constexpr int kDefaultMapMB = 0;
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
