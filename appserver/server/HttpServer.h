// The batch server's HTTP side: its routes and the check that a request is meant for it.
#pragma once

#include "appserver/http/HttpDaemon.h"
#include "appserver/http/HttpRoutes.h"
#include "appserver/server/ServerServices.h"

#include <set>
#include <string>

// The one place where routes are registered: the API (ApiRoutes.h), /metrics
// (MetricsRoute.h) and the console's pages (Console.h); every protected route asks
// IsAuthorized (ServerAuth.h).
void RegisterRoutes(THttpRoutes& routes, TServerServices& services);

// The Host values that name this server: its listen address with its port ("localhost" too
// on loopback) and every name of [Server] Hosts, with or without the port. A server that
// listens on every address takes any IP address as well.
struct TServerHosts {
    std::set<std::string> Names;
    bool AnyAddress = false;

    TServerHosts(const TServerConfig& config, int port);
    bool Accepts(const std::string& hostHeader) const;
};

// The daemon's handler: a request whose Host does not name the server gets 421 (a page of
// another site that reaches the server by a name of its own, as DNS rebinding does); every
// other request goes to the routes.
THttpDaemon::THandler RouteRequests(const THttpRoutes& routes, TServerHosts hosts);
