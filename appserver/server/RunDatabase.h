// TRunDatabase: the connection of the batch server to the login's default database.
#pragma once

#include "platform/db/TextConnection.h"

#include <memory>
#include <string>

// A text connection of the database layer; on PostgreSQL a lost connection is made again by the
// next statement.
using TRunDatabase = TTextConnection;

// The database of the runs, by the main database of the server configuration ("VantrelS.ini"
// through the hive). On PostgreSQL it is that database. On SQLite it is a file of its own beside
// the main database's file (SqliteRunFile): a job's transaction holds the write lock of every
// file its connection has open, the main database's included, for the whole of a step, and the
// server must go on recording runs meanwhile. The server owns that file alone: a second server
// finds it taken and gets std::runtime_error saying so.
std::unique_ptr<TRunDatabase> OpenRunDatabase();

// "<directory>/<database>-runs.db": the SQLite file of the runs for the main database of that
// name in the alias's directory.
std::string SqliteRunFile(const std::string& directory, const std::string& database);

std::unique_ptr<TRunDatabase> OpenSqliteRunDatabase(const std::string& file);
