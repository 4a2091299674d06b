// MakeHttpServer: the batch server's HTTP server with its limits and all of its routes.
#pragma once

#include "appserver/server/ServerServices.h"

#include <httplib.h>

#include <memory>

inline constexpr size_t kMaxRequestBody = 1 << 20;

// The server with its limits (request bodies of 1 MiB at most) and its error answers.
std::unique_ptr<httplib::Server> MakeHttpServer();

// The one place where routes are registered: the API (ApiRoutes.h) and /metrics
// (MetricsRoute.h). Further routes (pages for a browser, their static files and sign-in) are
// registered here beside them, and every protected route asks IsAuthorized (ServerAuth.h).
void RegisterRoutes(httplib::Server& server, TServerServices& services);
