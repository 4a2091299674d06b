// OpenSqliteTextConnection: a text connection to one SQLite file.
#pragma once

#include "platform/db/TextConnection.h"

#include <memory>
#include <string>

// Opens the file, made when missing (":memory:" is a database in memory), in WAL mode with the
// log synced at its checkpoints; a statement waits a while for another connection's write lock
// before it fails. A failure to open raises std::runtime_error "<file>: <message>".
std::unique_ptr<TTextConnection> OpenSqliteTextConnection(const std::string& file);
