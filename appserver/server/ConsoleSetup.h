// MakeConsole: the web console of a batch server, on the server's token and configuration.
#pragma once

#include "appserver/console/Console.h"
#include "appserver/server/ServerServices.h"

#include <memory>

// The console signs in with the server's API token; its sessions last [Server] SessionHours of
// the server configuration. Raises std::runtime_error for a malformed setting.
std::unique_ptr<TConsole> MakeConsole(TServerServices& services);
