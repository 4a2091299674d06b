// MakeHttpServer: the batch server's HTTP server with its limits and all of its routes.
#include "appserver/server/HttpServer.h"

#include "appserver/server/ApiRoutes.h"
#include "appserver/server/Console.h"
#include "appserver/server/MetricsRoute.h"

#include <nlohmann/json.hpp>

std::unique_ptr<httplib::Server> MakeHttpServer() {
    auto server = std::make_unique<httplib::Server>();
    server->set_payload_max_length(kMaxRequestBody);
    server->set_read_timeout(10, 0);
    server->set_write_timeout(10, 0);
    // Answers that the routes leave empty (unknown paths, a body over the limit) in the API's
    // form; the request's own text is never echoed.
    server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty())
            return;
        const char* message = response.status == 413   ? "the request body exceeds 1 MiB"
                              : response.status == 404 ? "no such resource"
                                                       : "the request cannot be served";
        response.set_content(nlohmann::json{{"error", message}}.dump(),
                             "application/json; charset=utf-8");
    });
    return server;
}

void RegisterRoutes(httplib::Server& server, TServerServices& services) {
    RegisterApiRoutes(server, services);
    RegisterMetricsRoute(server, services);
    if (services.Console != nullptr)
        services.Console->AddRoutes(server);
}
