// The batch server's HTTP side: its routes and the check that a request is meant for it.
#include "appserver/server/HttpServer.h"

#include "appserver/console/Console.h"
#include "appserver/server/ApiRoutes.h"
#include "appserver/server/MetricsRoute.h"

#include <arpa/inet.h>

namespace {

// Registers the server's routes and puts a check of the Host header in front of them. TServerHosts
// works out the accepted names once, from the configuration and the port. The handler from
// RouteRequests asks it about each request before the routes see it.
bool IsWildcard(const std::string& host) {
    return host == "0.0.0.0" || host == "::";
}

// An IPv4 address, or an IPv6 address in brackets, with or without a port.
bool IsAddressLiteral(const std::string& hostHeader) {
    std::string host = hostHeader;
    if (host.starts_with('[')) {
        // For "[::1]:8080" the bracket is found at 4, so three characters from 1 on give "::1".
        host = host.substr(1, host.find(']') - 1);
        in6_addr v6{};
        return inet_pton(AF_INET6, host.c_str(), &v6) == 1;
    }
    host = host.substr(0, host.find(':'));
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1;
}

} // namespace

void RegisterRoutes(THttpRoutes& routes, TServerServices& services) {
    RegisterApiRoutes(routes, services);
    RegisterMetricsRoute(routes, services);
    if (services.Console != nullptr)
        services.Console->AddRoutes(routes);
}

TServerHosts::TServerHosts(const TServerConfig& config, int port)
    : AnyAddress(IsWildcard(config.Listen.Host)) {
    const std::string suffix = ':' + std::to_string(port);
    const std::string& host = config.Listen.Host;
    if (!AnyAddress) {
        // An IPv6 address needs brackets to keep its colons apart from the port: "::1" on port
        // 8080 becomes "[::1]:8080".
        const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
        Names.insert(shown + suffix);
        if (IsLoopbackAddress(host))
            Names.insert("localhost" + suffix);
    }
    for (const std::string& name : config.Hosts) {
        Names.insert(name);
        Names.insert(name + suffix);
    }
}

bool TServerHosts::Accepts(const std::string& hostHeader) const {
    return Names.contains(hostHeader) || (AnyAddress && IsAddressLiteral(hostHeader));
}

// The handler refers to routes, which must outlive it, but holds its own copy of hosts.
THttpDaemon::THandler RouteRequests(const THttpRoutes& routes, TServerHosts hosts) {
    return [&routes, hosts = std::move(hosts)](THttpRequest& request, THttpResponse& response) {
        if (!hosts.Accepts(request.Header("Host")))
            return response.SetError(421, "the Host header does not name this server");
        routes.Serve(request, response);
    };
}
