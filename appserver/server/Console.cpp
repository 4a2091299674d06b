// TConsole: the console's routes, its session cookie and the Origin check of its requests.
#include "appserver/server/Console.h"

#include "appserver/server/ConsoleFiles.h"
#include "appserver/server/ConsoleTexts.h"
#include "platform/os/IniFile.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <httplib.h>

#include <iostream>
#include <stdexcept>

namespace {

constexpr char kCookieName[] = "vantrel_session";
constexpr int kDefaultSessionHours = 12;
constexpr char kErrorMarker[] = "<!--sign-in-error-->";
constexpr char kWrongToken[] = "<p class=\"error\" role=\"alert\">Wrong token</p>";

// Scripts, styles and requests only from the server itself; nothing inline, no frames, and
// forms post only back to it.
constexpr char kContentSecurityPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'";

void SetSecurityHeaders(httplib::Response& response) {
    response.set_header("Content-Security-Policy", kContentSecurityPolicy);
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Referrer-Policy", "no-referrer");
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
    std::string_view header = request.get_header_value("Cookie");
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

TConsole::TConsole(TTokenCheck tokenAccepts, std::chrono::seconds sessionLifetime)
    : tokenAccepts_(std::move(tokenAccepts)), sessions_(sessionLifetime), textsJson_(LoadTexts()) {}

void TConsole::AddRoutes(httplib::Server& server) {
    server.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        ServeIndex(request, response);
    });
    server.Get(R"(/console/([a-z]+\.[a-z]+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   ServeFile(request, response);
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
