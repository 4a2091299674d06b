// THttpRoutes: the batch server's routes, by method and path pattern, and their dispatch.
#include "appserver/http/HttpRoutes.h"

void THttpRoutes::Add(const std::string& method, const std::string& pattern, THandler handler) {
    routes_.push_back({method, std::regex(pattern), std::move(handler)});
}

void THttpRoutes::Serve(THttpRequest& request, THttpResponse& response) const {
    const std::string method = request.Method == "HEAD" ? "GET" : request.Method;
    for (const TRoute& route : routes_) {
        std::smatch match;
        if (route.Method != method || !std::regex_match(request.Path, match, route.Pattern))
            continue;
        request.Matches.assign(match.begin(), match.end());
        route.Handler(request, response);
        return;
    }
    response.SetError(404, "no such resource");
}
