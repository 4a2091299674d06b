// TConsole: the console's routes, its session cookie and the Origin check of its requests.
#include "appserver/server/Console.h"

#include "appserver/server/ConsoleFiles.h"
#include "appserver/server/ConsoleTexts.h"
#include "platform/os/IniFile.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <httplib.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

constexpr char kCookieName[] = "vantrel_session";
constexpr int kDefaultSessionHours = 12;
constexpr char kErrorMarker[] = "<!--sign-in-error-->";
constexpr char kWrongToken[] = "<p class=\"error\" role=\"alert\">Wrong token</p>";

// Each event stream holds one of the HTTP server's threads: a few at most, each for a while;
// the page reconnects when its stream ends and polls while it has none.
constexpr int kMaxStreams = 4;
constexpr auto kStreamLife = std::chrono::seconds(30);
constexpr auto kStreamTick = std::chrono::milliseconds(100);
constexpr auto kStreamKeepAlive = std::chrono::seconds(10);

// Scripts, styles and requests only from the server itself; nothing inline, frames only of its
// own pages, never framed elsewhere, and forms post only back to it. The log view's frame
// inherits the policy and gives the run's page a base of its own address.
constexpr char kContentSecurityPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; frame-src 'self'; form-action 'self'; frame-ancestors 'none'; "
    "base-uri 'self'";

void SetSecurityHeaders(httplib::Response& response) {
    response.set_header("Content-Security-Policy", kContentSecurityPolicy);
    response.set_header("X-Content-Type-Options", "nosniff");
    // Not "no-referrer": under it a browser sends "Origin: null" with a form's POST, which the
    // Origin check has to refuse.
    response.set_header("Referrer-Policy", "same-origin");
    response.set_header("Cache-Control", "no-store");
}

void SendText(httplib::Response& response, std::string_view body, const char* contentType) {
    SetSecurityHeaders(response);
    response.set_content(std::string(body), contentType);
}

void SendFile(httplib::Response& response, const char* name) {
    const TConsoleFile* file = FindConsoleFile(name);
    SendText(response, file->Text(), ConsoleContentType(name));
}

void Redirect(httplib::Response& response, const char* location) {
    SetSecurityHeaders(response);
    response.status = 303;
    response.set_header("Location", location);
}

// The value of the named cookie in the request's Cookie header, "" when there is none.
std::string CookieValue(const httplib::Request& request, std::string_view name) {
    const std::string cookies = request.get_header_value("Cookie");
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

std::string SessionCookie(const std::string& id, std::chrono::seconds lifetime) {
    return std::string(kCookieName) + "=" + id +
           "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" + std::to_string(lifetime.count());
}

// A browser names the page's origin in Origin on every POST it makes; the console's own page
// has the origin of the address the browser reached this server at.
bool IsOwnOrigin(const httplib::Request& request) {
    std::string origin = request.get_header_value("Origin");
    std::string host = request.get_header_value("Host");
    return !origin.empty() && !host.empty() && origin == "http://" + host;
}

bool OnlyReads(const httplib::Request& request) {
    return request.method == "GET" || request.method == "HEAD";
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

TConsole::TConsole(TTokenCheck tokenAccepts, std::chrono::seconds sessionLifetime,
                   TRunsSnapshot newestRuns)
    : tokenAccepts_(std::move(tokenAccepts)), newestRuns_(std::move(newestRuns)),
      sessions_(sessionLifetime), textsJson_(LoadTexts()) {}

void TConsole::AddRoutes(httplib::Server& server) {
    server.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        ServeIndex(request, response);
    });
    server.Get(R"(/console/([a-z]+\.[a-z]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   ServeFile(request, response);
               });
    server.Get("/console/events",
               [this, &server](const httplib::Request& request, httplib::Response& response) {
                   StreamRuns(server, request, response);
               });
    server.Post("/signin", [this](const httplib::Request& request, httplib::Response& response) {
        SignIn(request, response);
    });
    server.Post("/signout", [this](const httplib::Request& request, httplib::Response& response) {
        SignOut(request, response);
    });
}

bool TConsole::HasOpenSession(const httplib::Request& request) {
    std::string id = CookieValue(request, kCookieName);
    return !id.empty() && sessions_.IsOpen(id);
}

bool TConsole::Authorizes(const httplib::Request& request) {
    return HasOpenSession(request) && (OnlyReads(request) || IsOwnOrigin(request));
}

void TConsole::ServeIndex(const httplib::Request& request, httplib::Response& response) {
    SendFile(response, HasOpenSession(request) ? "index.html" : "signin.html");
}

// The pages' parts need no session: they hold nothing but the console's own code and texts.
void TConsole::ServeFile(const httplib::Request& request, httplib::Response& response) {
    std::string name = request.matches[1];
    if (name == "texts.json") {
        SendText(response, textsJson_, ConsoleContentType(name));
        return;
    }
    const TConsoleFile* file = FindConsoleFile(name);
    if (file == nullptr || name.ends_with(".html")) {
        response.status = 404;
        SendText(response, "Not found\n", "text/plain; charset=utf-8");
        return;
    }
    SendText(response, file->Text(), ConsoleContentType(name));
}

void TConsole::SignIn(const httplib::Request& request, httplib::Response& response) {
    if (!IsOwnOrigin(request)) {
        response.status = 403;
        SendText(response, "Forbidden\n", "text/plain; charset=utf-8");
        return;
    }
    std::string token = request.get_param_value("token");
    if (token.empty() || !tokenAccepts_(token)) {
        std::string page(FindConsoleFile("signin.html")->Text());
        page.replace(page.find(kErrorMarker), std::size(kErrorMarker) - 1, kWrongToken);
        response.status = 401;
        SendText(response, page, ConsoleContentType("signin.html"));
        return;
    }
    response.set_header("Set-Cookie", SessionCookie(sessions_.Open(), sessions_.Lifetime()));
    Redirect(response, "/");
}

void TConsole::SignOut(const httplib::Request& request, httplib::Response& response) {
    if (!IsOwnOrigin(request)) {
        response.status = 403;
        SendText(response, "Forbidden\n", "text/plain; charset=utf-8");
        return;
    }
    std::string id = CookieValue(request, kCookieName);
    if (!id.empty())
        sessions_.Close(id);
    response.set_header("Set-Cookie", SessionCookie("", std::chrono::seconds(0)));
    Redirect(response, "/");
}

// The stream sends the newest runs whenever they differ from what it sent last, and a comment
// line now and then so that a connection left idle is found closed. It ends after a while, when
// the page has gone or when the server stops.
void TConsole::StreamRuns(const httplib::Server& server, const httplib::Request& request,
                          httplib::Response& response) {
    if (!Authorizes(request)) {
        response.status = 401;
        SendText(response, "Sign in first\n", "text/plain; charset=utf-8");
        return;
    }
    if (++openStreams_ > kMaxStreams) {
        --openStreams_;
        response.status = 503;
        SendText(response, "Too many event streams\n", "text/plain; charset=utf-8");
        return;
    }
    SetSecurityHeaders(response);
    struct TStream {
        std::string Sent;
        std::chrono::steady_clock::time_point LastWrite = std::chrono::steady_clock::now();
        const std::chrono::steady_clock::time_point Ends = LastWrite + kStreamLife;
    };
    auto stream = std::make_shared<TStream>();
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, &server, stream](size_t offset, httplib::DataSink& sink) {
            auto now = std::chrono::steady_clock::now();
            if (now >= stream->Ends || !server.is_running() || !sink.is_writable()) {
                sink.done();
                return true;
            }
            std::string event = offset == 0 ? "retry: 1000\n\n" : "";
            std::string runs = newestRuns_();
            if (runs != stream->Sent) {
                event += "data: " + runs + "\n\n";
                stream->Sent = std::move(runs);
            } else if (now - stream->LastWrite >= kStreamKeepAlive) {
                event += ":\n\n";
            }
            if (!event.empty()) {
                stream->LastWrite = now;
                if (!sink.write(event.data(), event.size()))
                    return false;
            }
            std::this_thread::sleep_for(kStreamTick);
            return true;
        },
        [this](bool) { --openStreams_; });
}
