// TConsole: the web console of the batch server: sign-in, sessions and the console's pages.
#pragma once

#include "appserver/server/SessionStore.h"

#include <chrono>
#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// [Server] SessionHours of the configuration file: how long a console session lasts (default
// 12 hours). A value that is not a whole number of hours above 0 raises std::runtime_error.
std::chrono::seconds ReadSessionLifetime(const std::string& iniFileName);

// The console at "/": the sign-in page until a correct token opens a session, then the console
// page, whose scripts call the API with the session cookie. The cookie (HttpOnly,
// SameSite=Strict) carries only the session's random id. Every page and file is served with a
// Content-Security-Policy that lets the page run the server's own scripts only.
class TConsole {
public:
    // tokenAccepts checks a presented token as the API checks its bearer token.
    using TTokenCheck = std::function<bool(const std::string& token)>;

    TConsole(TTokenCheck tokenAccepts, std::chrono::seconds sessionLifetime);

    // GET / and /console/FILE, POST /signin (form field "token") and POST /signout.
    void AddRoutes(httplib::Server& server);

    // True for a request of a signed-in console: its session cookie names a live session and,
    // unless the method only reads (GET, HEAD), its Origin is this server as the browser
    // reached it, so that no other site's page can make a signed-in browser change anything.
    bool Authorizes(const httplib::Request& request);

private:
    void ServeIndex(const httplib::Request& request, httplib::Response& response);
    void ServeFile(const httplib::Request& request, httplib::Response& response);
    void SignIn(const httplib::Request& request, httplib::Response& response);
    void SignOut(const httplib::Request& request, httplib::Response& response);
    bool HasOpenSession(const httplib::Request& request);

    TTokenCheck tokenAccepts_;
    TSessionStore sessions_;
    std::string textsJson_;
};
