// TConsole: the web console of the batch server: sign-in, sessions and the console's pages.
#pragma once

#include "appserver/server/SessionStore.h"

#include <atomic>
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
// Content-Security-Policy that lets the page run the server's own scripts only. The runs table
// is kept live by server-sent events (GET /console/events): the newest runs, sent whenever they
// change, so that a page sees a run's progress even when the run is over within a second.
class TConsole {
public:
    // tokenAccepts checks a presented token as the API checks its bearer token.
    using TTokenCheck = std::function<bool(const std::string& token)>;
    // The newest runs as GET /api/runs answers them: {"runs": [...]}.
    using TRunsSnapshot = std::function<std::string()>;

    TConsole(TTokenCheck tokenAccepts, std::chrono::seconds sessionLifetime,
             TRunsSnapshot newestRuns);

    // GET / and /console/FILE, GET /console/events, POST /signin (form field "token") and
    // POST /signout.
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
    void StreamRuns(const httplib::Server& server, const httplib::Request& request,
                    httplib::Response& response);
    bool HasOpenSession(const httplib::Request& request);

    TTokenCheck tokenAccepts_;
    TRunsSnapshot newestRuns_;
    std::atomic<int> openStreams_ = 0;
    TSessionStore sessions_;
    std::string textsJson_;
};
