// OpenPostgresTextConnection: a text connection to a PostgreSQL database.
#pragma once

#include "platform/db/TextConnection.h"

#include <memory>
#include <string>

// Connects as ConnectPostgres does. A connection that went bad (the database server restarted)
// is made again by the next statement, so that its owner goes on once the server is back.
std::unique_ptr<TTextConnection> OpenPostgresTextConnection(const std::string& connInfo,
                                                            const std::string& user,
                                                            const std::string& password,
                                                            const std::string& database);
