// The batch server's API under /api: runs submitted, listed, read, cancelled and retried.
#pragma once

#include "appserver/server/ServerServices.h"

#include "appserver/http/HttpRoutes.h"

// Answers one request for a path under /api: JSON in UTF-8, errors as {"error": "..."}, 401
// without the token. Works on the request and response objects alone (the fuzz target calls it
// without a network).
void HandleApiRequest(TServerServices& services, const THttpRequest& request,
                      THttpResponse& response);

void RegisterApiRoutes(THttpRoutes& routes, TServerServices& services);
