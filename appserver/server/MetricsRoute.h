// GET /metrics: the batch server's figures in the Prometheus text format.
#pragma once

#include "appserver/http/HttpRoutes.h"
#include "appserver/server/ServerServices.h"

#include <string>

// Runs by library and state, the queue's length, run durations as a histogram, commits and
// rollbacks summed from the results, and this server's workers busy and idle.
std::string MetricsText(TServerServices& services);

// Open without the token while the server listens on loopback; elsewhere it asks IsAuthorized.
void RegisterMetricsRoute(THttpRoutes& routes, TServerServices& services);
