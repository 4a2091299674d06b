// THttpRoutes: the batch server's routes, by method and path pattern, and their dispatch.
#pragma once

#include "appserver/http/HttpRequest.h"
#include "appserver/http/HttpResponse.h"

#include <functional>
#include <regex>
#include <string>
#include <vector>

class THttpRoutes {
public:
    using THandler = std::function<void(const THttpRequest& request, THttpResponse& response)>;

    // The pattern must match the whole path; its groups are the request's Matches. A GET
    // route answers HEAD too.
    void Add(const std::string& method, const std::string& pattern, THandler handler);

    // Runs the first route that matches; {"error": "no such resource"} with 404 when none does.
    void Serve(THttpRequest& request, THttpResponse& response) const;

private:
    struct TRoute {
        std::string Method;
        std::regex Pattern;
        THandler Handler;
    };
    std::vector<TRoute> routes_;
};
