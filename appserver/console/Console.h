// TConsole: the web console of the batch server: sign-in, sessions and the console's pages.
#pragma once

#include "appserver/console/SessionStore.h"
#include "appserver/http/HttpRoutes.h"
#include "appserver/http/RunChanges.h"
#include "appserver/token/ServerToken.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// [Server] SessionHours of the configuration file: how long a console session lasts (default
// 12 hours). A value that is not a whole number of hours above 0 raises std::runtime_error.
std::chrono::seconds ReadSessionLifetime(const std::string& iniFileName);

// The console at "/": the sign-in page until a correct token opens a session, then the console
// page, whose scripts call the API with the session cookie. The cookie (HttpOnly,
// SameSite=Strict) carries only the session's random id. Every page and file is served with a
// Content-Security-Policy that lets the page run the server's own scripts only. The runs table
// is kept live by server-sent events (GET /console/events): first the newest runs
// ({"runs": [...]}), then, whenever the repository counts a change, the summaries of the runs
// that changed ({"changed": [...]}), so that a page sees a run's progress even when the run is
// over within a second; an idle stream costs a keep-alive line every few seconds and nothing
// else.
class TConsole {
public:
    // Checks a presented token, from the client's address, as the API checks its bearer token.
    using TTokenCheck =
        std::function<TTokenVerdict(const std::string& token, const std::string& address)>;
    // The newest runs' summaries, as GET /api/runs lists them: a JSON array.
    using TRunsSnapshot = std::function<nlohmann::json()>;

    // publicOrigin is the origin browsers reach the server at behind a proxy ("" when they
    // reach it directly: then the request's own scheme and Host make the origin).
    TConsole(TTokenCheck tokenCheck, std::chrono::seconds sessionLifetime, TRunsSnapshot newestRuns,
             TRunChanges& changes, std::string publicOrigin = "");
    // Ends the event streams.
    ~TConsole();
    TConsole(const TConsole&) = delete;
    TConsole& operator=(const TConsole&) = delete;

    // GET / and /console/FILE, GET /console/events, POST /signin (form field "token" of the
    // body) and POST /signout.
    void AddRoutes(THttpRoutes& routes);

    // True for a request of a signed-in console: its session cookie names a live session and,
    // unless the method only reads (GET, HEAD), its Origin is this server as the browser
    // reached it, so that no other site's page can make a signed-in browser change anything.
    bool Authorizes(const THttpRequest& request);

private:
    struct TStream;
    void ServeIndex(const THttpRequest& request, THttpResponse& response);
    void ServeFile(const THttpRequest& request, THttpResponse& response);
    void SignIn(const THttpRequest& request, THttpResponse& response);
    void SignOut(const THttpRequest& request, THttpResponse& response);
    void StreamRuns(const THttpRequest& request, THttpResponse& response);
    void FeedStreams();
    nlohmann::json NewestRunsOrNone();
    bool HasOpenSession(const THttpRequest& request);
    bool IsOwnOrigin(const THttpRequest& request) const;
    bool IsSecure(const THttpRequest& request) const;

    TTokenCheck tokenCheck_;
    TRunsSnapshot newestRuns_;
    TRunChanges& changes_;
    const std::string publicOrigin_;
    TSessionStore sessions_;
    std::string textsJson_;
    // Held while a new stream takes its first list and while the feeder reads and sends the
    // changes, so that no change falls between the two.
    std::mutex feedMutex_;
    std::mutex streamsMutex_;
    std::vector<std::shared_ptr<TStream>> streams_;
    bool stopping_ = false;
    std::thread feeder_;
};
