// ConnectDatabase: opens the driver connection that an alias names.
#pragma once

#include "platform/db/Alias.h"
#include "platform/db/Driver.h"

#include <memory>

// Raises EDBEngineError with the engine's message when the connection cannot be made.
std::unique_ptr<TDbConnection> ConnectDatabase(const TAlias& alias, const TLogin& login);
