// THttpRequest: one request of the batch server as its routes see it, read in full.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Header names compare without regard to case, as HTTP has them.
struct TCaseless {
    bool operator()(const std::string& left, const std::string& right) const;
};

// The request's line, headers and body (whole, within the server's limits) and the peer's
// address. The query's values are already decoded; the body is as it arrived.
struct THttpRequest {
    std::string Method;
    std::string Path; // without the query
    std::vector<std::pair<std::string, std::string>> Query;
    std::map<std::string, std::string, TCaseless> Headers;
    std::string Body;
    std::string ClientAddress;        // the peer's IP address, as text
    bool Secure = false;              // it came over TLS
    std::vector<std::string> Matches; // the groups of the route's pattern; [0] the whole path

    // The header's value; "" when the request has none.
    std::string Header(const std::string& name) const;
    bool HasParam(std::string_view name) const;
    // The first value of the query's parameter; "" when it has none.
    std::string Param(std::string_view name) const;
    // A field of an application/x-www-form-urlencoded body; "" when it has none.
    std::string FormField(std::string_view name) const;
};
