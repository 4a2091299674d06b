// TConsole: the console's routes, its session cookie and the Origin check of its requests.
#include "appserver/console/Console.h"

#include "appserver/console/ChangedRuns.h"

#include "appserver/console/ConsoleFiles.h"
#include "appserver/console/ConsoleTexts.h"
#include "platform/os/IniFile.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <iostream>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

constexpr char kCookieName[] = "vantrel_session";
constexpr int kDefaultSessionHours = 12;
constexpr char kErrorMarker[] = "<!--sign-in-error-->";
constexpr char kWrongToken[] = "<p class=\"error\" role=\"alert\">Wrong token</p>";

// An event stream costs no thread; each lives a while, and the page reconnects when it ends.
// Changes are sent at most every kStreamTick, however often the runs change.
constexpr size_t kMaxStreams = 64;
constexpr auto kStreamLife = std::chrono::minutes(5);
constexpr auto kStreamTick = std::chrono::milliseconds(100);
constexpr auto kStreamKeepAlive = std::chrono::seconds(10);

// Scripts, styles and requests only from the server itself; nothing inline, frames only of its
// own pages, never framed elsewhere, and forms post only back to it. The log view's frame
// inherits the policy and gives the run's page a base of its own address.
constexpr char kContentSecurityPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; frame-src 'self'; form-action 'self'; frame-ancestors 'none'; "
    "base-uri 'self'";

void SetSecurityHeaders(THttpResponse& response) {
    response.SetHeader("Content-Security-Policy", kContentSecurityPolicy);
    response.SetHeader("X-Content-Type-Options", "nosniff");
    // Not "no-referrer": under it a browser sends "Origin: null" with a form's POST, which the
    // Origin check has to refuse.
    response.SetHeader("Referrer-Policy", "same-origin");
    response.SetHeader("Cache-Control", "no-store");
}

void SendText(THttpResponse& response, std::string_view body, const char* contentType) {
    SetSecurityHeaders(response);
    response.SetContent(std::string(body), contentType);
}

void SendFile(THttpResponse& response, const char* name) {
    const TConsoleFile* file = FindConsoleFile(name);
    SendText(response, file->Text(), ConsoleContentType(name));
}

void Redirect(THttpResponse& response, const char* location) {
    SetSecurityHeaders(response);
    response.Status = 303;
    response.SetHeader("Location", location);
}

// The value of the named cookie in the request's Cookie header, "" when there is none.
std::string CookieValue(const THttpRequest& request, std::string_view name) {
    const std::string cookies = request.Header("Cookie");
    std::string_view header = cookies;
    while (!header.empty()) {
        size_t end = header.find(';');
        std::string_view pair = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        while (pair.starts_with(' '))
            pair.remove_prefix(1);
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
    }
    return "";
}

// Over HTTPS the cookie is Secure: a browser never sends it over plain HTTP.
std::string SessionCookie(const std::string& id, std::chrono::seconds lifetime, bool secure) {
    return std::string(kCookieName) + "=" + id + "; Path=/; HttpOnly; SameSite=Strict; " +
           (secure ? "Secure; " : "") + "Max-Age=" + std::to_string(lifetime.count());
}

bool OnlyReads(const THttpRequest& request) {
    return request.Method == "GET" || request.Method == "HEAD";
}

void SendStatus(THttpResponse& response, int status, const char* text) {
    response.Status = status;
    SendText(response, text, "text/plain; charset=utf-8");
}

// The catalogue as the installation's interface shows it. The console still works when the
// conversion object is missing: the operator is told, and the texts stay simplified.
std::string LoadTexts() {
    std::string_view catalogue = FindConsoleFile("texts.json")->Text();
    try {
        return ConsoleTextsJson(catalogue);
    } catch (const Exception& error) {
        std::cerr << "vantrel serve: the console's texts stay in simplified Chinese: "
                  << AnsiToUtf8(error.Message) << std::endl;
    }
    return ConsoleTextsJson(catalogue, false);
}

} // namespace

std::chrono::seconds ReadSessionLifetime(const std::string& iniFileName) {
    TIniFile ini(iniFileName);
    AnsiString text = ini.ReadString("Server", "SessionHours", "");
    if (text.empty())
        return std::chrono::hours(kDefaultSessionHours);
    int hours = ini.ReadInteger("Server", "SessionHours", 0);
    if (hours <= 0)
        throw std::runtime_error("[Server] SessionHours of " + iniFileName +
                                 " must be a whole number of hours above 0, not \"" +
                                 AnsiToUtf8(text) + "\"");
    return std::chrono::hours(hours);
}

// One open event stream: what the server sends and when it ends.
struct TConsole::TStream {
    std::shared_ptr<THttpStream> Bytes = std::make_shared<THttpStream>();
    std::chrono::steady_clock::time_point Ends = std::chrono::steady_clock::now() + kStreamLife;
};

TConsole::TConsole(TTokenCheck tokenCheck, std::chrono::seconds sessionLifetime,
                   TRunsSnapshot newestRuns, TRunChanges& changes, std::string publicOrigin)
    : tokenCheck_(std::move(tokenCheck)), newestRuns_(std::move(newestRuns)), changes_(changes),
      publicOrigin_(std::move(publicOrigin)), sessions_(sessionLifetime), textsJson_(LoadTexts()),
      feeder_([this] { FeedStreams(); }) {}

TConsole::~TConsole() {
    {
        std::lock_guard lock(streamsMutex_);
        stopping_ = true;
    }
    changes_.Close();
    feeder_.join();
}

void TConsole::AddRoutes(THttpRoutes& routes) {
    routes.Add("GET", "/", [this](const THttpRequest& request, THttpResponse& response) {
        ServeIndex(request, response);
    });
    routes.Add("GET", "/console/events",
               [this](const THttpRequest& request, THttpResponse& response) {
                   StreamRuns(request, response);
               });
    routes.Add("GET", R"(/console/([a-z]+\.[a-z]+))",
               [this](const THttpRequest& request, THttpResponse& response) {
                   ServeFile(request, response);
               });
    routes.Add("POST", "/signin", [this](const THttpRequest& request, THttpResponse& response) {
        SignIn(request, response);
    });
    routes.Add("POST", "/signout", [this](const THttpRequest& request, THttpResponse& response) {
        SignOut(request, response);
    });
}

bool TConsole::IsSecure(const THttpRequest& request) const {
    return request.Secure || publicOrigin_.starts_with("https://");
}

// A browser names the page's origin in Origin on every POST it makes; the console's own page
// has the origin of the address the browser reached this server at: the request's scheme and
// Host (which the server has checked), or the public origin when a proxy stands in front.
bool TConsole::IsOwnOrigin(const THttpRequest& request) const {
    const std::string origin = request.Header("Origin");
    if (!publicOrigin_.empty())
        return origin == publicOrigin_;
    const std::string host = request.Header("Host");
    return !origin.empty() && !host.empty() &&
           origin == (request.Secure ? "https://" : "http://") + host;
}

bool TConsole::HasOpenSession(const THttpRequest& request) {
    std::string id = CookieValue(request, kCookieName);
    return !id.empty() && sessions_.IsOpen(id);
}

bool TConsole::Authorizes(const THttpRequest& request) {
    return HasOpenSession(request) && (OnlyReads(request) || IsOwnOrigin(request));
}

void TConsole::ServeIndex(const THttpRequest& request, THttpResponse& response) {
    SendFile(response, HasOpenSession(request) ? "index.html" : "signin.html");
}

// The pages' parts need no session: they hold nothing but the console's own code and texts.
void TConsole::ServeFile(const THttpRequest& request, THttpResponse& response) {
    const std::string& name = request.Matches[1];
    if (name == "texts.json") {
        SendText(response, textsJson_, ConsoleContentType(name));
        return;
    }
    const TConsoleFile* file = FindConsoleFile(name);
    if (file == nullptr || name.ends_with(".html"))
        return SendStatus(response, 404, "Not found\n");
    SendText(response, file->Text(), ConsoleContentType(name));
}

// The token comes from the form's body alone: a token in an address ends up in logs and in
// the browser's history.
void TConsole::SignIn(const THttpRequest& request, THttpResponse& response) {
    if (!IsOwnOrigin(request))
        return SendStatus(response, 403, "Forbidden\n");
    const std::string token = request.FormField("token");
    const TTokenVerdict verdict =
        token.empty() ? TTokenVerdict{} : tokenCheck_(token, request.ClientAddress);
    if (verdict.Kind == TTokenVerdict::TKind::Limited) {
        SendStatus(response, 429, "Too many wrong tokens; try again later\n");
        response.SetHeader("Retry-After", std::to_string(verdict.RetryAfter));
        return;
    }
    if (!verdict.Accepted()) {
        std::string page(FindConsoleFile("signin.html")->Text());
        page.replace(page.find(kErrorMarker), std::size(kErrorMarker) - 1, kWrongToken);
        response.Status = 401;
        SendText(response, page, ConsoleContentType("signin.html"));
        return;
    }
    response.SetHeader("Set-Cookie",
                       SessionCookie(sessions_.Open(), sessions_.Lifetime(), IsSecure(request)));
    Redirect(response, "/");
}

void TConsole::SignOut(const THttpRequest& request, THttpResponse& response) {
    if (!IsOwnOrigin(request))
        return SendStatus(response, 403, "Forbidden\n");
    std::string id = CookieValue(request, kCookieName);
    if (!id.empty())
        sessions_.Close(id);
    response.SetHeader("Set-Cookie", SessionCookie("", std::chrono::seconds(0), IsSecure(request)));
    Redirect(response, "/");
}

// A new stream starts with the newest runs; FeedStreams sends the rest.
void TConsole::StreamRuns(const THttpRequest& request, THttpResponse& response) {
    if (!Authorizes(request))
        return SendStatus(response, 401, "Sign in first\n");
    auto stream = std::make_shared<TStream>();
    std::lock_guard feed(feedMutex_);
    stream->Bytes->Write("retry: 1000\n\ndata: " + nlohmann::json{{"runs", newestRuns_()}}.dump() +
                         "\n\n");
    {
        std::lock_guard lock(streamsMutex_);
        if (streams_.size() >= kMaxStreams || stopping_)
            return SendStatus(response, 503, "Too many event streams\n");
        streams_.push_back(stream);
    }
    SetSecurityHeaders(response);
    response.SetHeader("Content-Type", "text/event-stream");
    response.Stream = stream->Bytes;
}

// Sleeps until the repository counts a change; then sends every stream the newest runs that
// differ from what was seen last, and a comment line when a stream has been quiet for a while,
// so that a connection whose page has gone is found closed. A failing repository sends
// nothing: the streams carry on with what they have.
// The newest runs; null while the repository cannot be read.
nlohmann::json TConsole::NewestRunsOrNone() {
    try {
        return newestRuns_();
    } catch (const std::exception&) {
        // The repository is down: nothing new to tell, and the runs seen stay as they were.
        return nullptr;
    }
}

void TConsole::FeedStreams() {
    uint64_t seen = changes_.Current();
    TChangedRuns changedRuns;
    if (const nlohmann::json runs = NewestRunsOrNone(); !runs.is_null())
        changedRuns.Changed(runs);
    for (;;) {
        const uint64_t now = changes_.WaitBeyond(
            seen, std::chrono::duration_cast<std::chrono::milliseconds>(kStreamKeepAlive));
        std::vector<std::shared_ptr<TStream>> streams;
        {
            std::lock_guard lock(streamsMutex_);
            if (stopping_)
                break;
            const auto clock = std::chrono::steady_clock::now();
            std::erase_if(streams_, [clock](const std::shared_ptr<TStream>& stream) {
                if (clock >= stream->Ends)
                    stream->Bytes->End();
                return stream->Bytes->Ended();
            });
            streams = streams_;
        }
        std::lock_guard feed(feedMutex_);
        std::string event = ":\n\n";
        if (now != seen) {
            const nlohmann::json runs = NewestRunsOrNone();
            const nlohmann::json changed =
                runs.is_null() ? nlohmann::json::array() : changedRuns.Changed(runs);
            event = changed.empty()
                        ? ""
                        : "data: " + nlohmann::json{{"changed", changed}}.dump() + "\n\n";
        }
        seen = now;
        if (!event.empty())
            for (const std::shared_ptr<TStream>& stream : streams)
                stream->Bytes->Write(event);
        std::this_thread::sleep_for(kStreamTick);
    }
    std::lock_guard lock(streamsMutex_);
    for (const std::shared_ptr<TStream>& stream : streams_)
        stream->Bytes->End();
    streams_.clear();
}
