// The batch server's API under /api: runs submitted, listed, read, cancelled and retried.
#include "appserver/server/ApiRoutes.h"

#include "appserver/JsonVariant.h"
#include "appserver/server/ConsoleFiles.h"
#include "appserver/server/JsonDepth.h"
#include "appserver/server/RunSummary.h"
#include "appserver/server/ServerAuth.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <variant>

namespace {

using nlohmann::json;

constexpr int kDefaultListLimit = 100;
constexpr int kMaxListLimit = 1000;
const char* const kStates[] = {"queued", "running", "succeeded", "failed", "cancelled"};

// The texts of the runs' columns that a request fills: varchar(255) on PostgreSQL, kept as
// short on SQLite so that both engines take the same runs.
constexpr size_t kMaxColumnText = 255;

// Log pages may be shown in the console's frame, but run nothing: no scripts, no forms, only
// the server's own images and styles.
constexpr char kLogContentSecurityPolicy[] =
    "default-src 'none'; img-src 'self'; style-src 'self'; frame-ancestors 'self'; sandbox";

void Reply(THttpResponse& response, int status, const json& body) {
    response.Status = status;
    response.SetContent(body.dump(-1, ' ', false, json::error_handler_t::replace),
                        "application/json; charset=utf-8");
}

void Fail(THttpResponse& response, int status, const std::string& message) {
    response.SetError(status, message);
}

// The reason a text does not fit its column, or "" when it does.
std::string ColumnTextFault(const std::string& field, const std::string& text) {
    if (text.find('\0') != std::string::npos)
        return field + " must not hold the character NUL";
    size_t characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters > kMaxColumnText)
        return field + " is longer than " + std::to_string(kMaxColumnText) + " characters";
    return "";
}

// The charset name of a code page, for the Content-Type of a log page.
std::string CharsetName(int codePage) {
    switch (codePage) {
    case kCodePageGBK:
        return "GBK";
    case kCodePageBig5:
        return "Big5";
    case kCodePageUtf8:
        return "UTF-8";
    default:
        return "windows-" + std::to_string(codePage);
    }
}

struct TSubmission {
    std::string Library;
    std::string Params;
    std::string QueueId;
};

// The library and the parameters of a submission, or the reason for a 400.
std::variant<TSubmission, std::string> ReadSubmission(TServerServices& services,
                                                      const std::string& body) {
    if (JsonNestsDeeperThan(body))
        return "the body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    const json request = json::parse(body, nullptr, false);
    if (!request.is_object())
        return std::string("the body must be a JSON object with \"library\" and \"params\"");
    const auto library = request.find("library");
    const auto params = request.find("params");
    if (library == request.end() || !library->is_string())
        return std::string("\"library\" must be the file name of a batch library");
    TSubmission submission{library->get<std::string>(), "", ""};
    if (std::string fault = ColumnTextFault("\"library\"", submission.Library); !fault.empty())
        return fault;
    if (!IsBareFileName(submission.Library))
        return std::string("\"library\" must be a file name without a directory");
    if (services.Queue.LibraryPath(submission.Library).empty())
        return "the library " + submission.Library + " is not in the server's library directory";
    if (params == request.end() || !params->is_array())
        return std::string("\"params\" must be a batch parameter array");
    try {
        JsonToVariant(*params);
    } catch (const EConvertError& e) {
        return "\"params\" is not a batch parameter array: " + AnsiToUtf8(e.Message);
    }
    submission.Params = params->dump();
    if (!params->empty() && (*params)[0].is_string())
        submission.QueueId = (*params)[0].get<std::string>();
    if (std::string fault = ColumnTextFault("the queue id (\"params\"[0])", submission.QueueId);
        !fault.empty())
        return fault;
    return submission;
}

void SubmitRun(TServerServices& services, const TSubmission& submission, THttpResponse& response) {
    const std::optional<int64_t> id = services.Repository.Submit(
        submission.Library, submission.Params, submission.QueueId, services.Config.QueueLimit);
    if (!id)
        return Fail(response, 429,
                    "the queue holds " + std::to_string(services.Config.QueueLimit) +
                        " runs already");
    services.Queue.Wake();
    Reply(response, 202, {{"id", *id}, {"state", "queued"}});
}

void ListRuns(TServerServices& services, const THttpRequest& request, THttpResponse& response) {
    const std::string state = request.Param("state");
    if (!state.empty() &&
        std::find(std::begin(kStates), std::end(kStates), state) == std::end(kStates))
        return Fail(response, 400, "unknown state " + state);
    int limit = kDefaultListLimit;
    if (request.HasParam("limit")) {
        const std::string text = request.Param("limit");
        if (text.empty() || text.size() > 4 ||
            text.find_first_not_of("0123456789") != std::string::npos ||
            (limit = std::stoi(text)) < 1 || limit > kMaxListLimit)
            return Fail(response, 400,
                        "limit must be a number from 1 to " + std::to_string(kMaxListLimit));
    }
    json runs = json::array();
    for (const TRunRecord& run :
         services.Repository.ListSummaries(state, limit, kSummaryParamsLimit))
        runs.push_back(RunSummaryToJson(run));
    Reply(response, 200, {{"runs", runs}});
}

void ServeLog(TServerServices& services, const TRunRecord& run, THttpResponse& response) {
    if (!run.LogFile || !IsBareFileName(*run.LogFile))
        return Fail(response, 404, "run " + std::to_string(run.Id) + " wrote no log");
    std::string page;
    try {
        page = services.Queue.LogStore().Read(run.Id);
    } catch (const EInOutError&) {
        return Fail(response, 404, "the log of run " + std::to_string(run.Id) + " is gone");
    }
    response.SetContent(page, "text/html; charset=" + CharsetName(GetACP()));
    response.SetHeader("Content-Security-Policy", kLogContentSecurityPolicy);
    response.SetHeader("X-Content-Type-Options", "nosniff");
}

// The images a log page names relatively to its own address: the console's copies.
void ServeLogImage(const std::string& name, THttpResponse& response) {
    const TConsoleFile* file = FindConsoleFile(name);
    if (file == nullptr)
        return Fail(response, 404, "no such resource");
    response.SetContent(std::string(file->Text()), ConsoleContentType(name));
    response.SetHeader("X-Content-Type-Options", "nosniff");
    response.SetHeader("Cache-Control", "max-age=3600");
}

void CancelRun(TServerServices& services, int64_t id, THttpResponse& response) {
    // This server's own run is stopped whatever the repository's state, down or not.
    if (services.Queue.StopLocalRun(id))
        return Reply(response, 202, {{"id", id}, {"state", "running"}});
    switch (services.Repository.Cancel(id)) {
    case TRunRepository::TCancel::Dropped:
        return Reply(response, 202, {{"id", id}, {"state", "cancelled"}});
    case TRunRepository::TCancel::Requested:
        return Reply(response, 202, {{"id", id}, {"state", "running"}});
    case TRunRepository::TCancel::Ended:
        return Fail(response, 409, "run " + std::to_string(id) + " has ended already");
    case TRunRepository::TCancel::Unknown:
        break;
    }
    Fail(response, 404, "no run " + std::to_string(id));
}

void RetryRun(TServerServices& services, const TRunRecord& run, THttpResponse& response) {
    if (run.State == "queued" || run.State == "running")
        return Fail(response, 409, "run " + std::to_string(run.Id) + " has not ended");
    SubmitRun(services, {run.Library, run.Params, run.QueueId}, response);
}

// /api/runs/ID and what is below it.
void HandleRunRequest(TServerServices& services, const THttpRequest& request,
                      THttpResponse& response, int64_t id, const std::string& action) {
    const bool post = request.Method == "POST";
    if (post != (action == "cancel" || action == "retry"))
        return Fail(response, 405, "method " + request.Method + " not allowed here");
    if (action == "cancel")
        return CancelRun(services, id, response);
    const std::optional<TRunRecord> run = services.Repository.Find(id);
    if (!run)
        return Fail(response, 404, "no run " + std::to_string(id));
    if (action == "retry")
        return RetryRun(services, *run, response);
    if (action == "log")
        return ServeLog(services, *run, response);
    if (!action.empty())
        return ServeLogImage(action, response);
    Reply(response, 200, RunToJson(*run));
}

void Route(TServerServices& services, const THttpRequest& request, THttpResponse& response) {
    static const std::regex runPath(
        "/api/runs/([0-9]{1,18})(?:/(log|cancel|retry|rightbg\\.gif|logos64\\.gif))?");
    std::smatch match;
    if (request.Path == "/api/runs") {
        if (request.Method == "GET" || request.Method == "HEAD")
            return ListRuns(services, request, response);
        if (request.Method != "POST")
            return Fail(response, 405, "method " + request.Method + " not allowed here");
        std::variant<TSubmission, std::string> submission = ReadSubmission(services, request.Body);
        if (const std::string* error = std::get_if<std::string>(&submission))
            return Fail(response, 400, *error);
        return SubmitRun(services, std::get<TSubmission>(submission), response);
    }
    if (std::regex_match(request.Path, match, runPath))
        return HandleRunRequest(services, request, response, std::stoll(match[1].str()),
                                match[2].str());
    Fail(response, 404, "no such resource");
}

} // namespace

void HandleApiRequest(TServerServices& services, const THttpRequest& request,
                      THttpResponse& response) {
    if (!IsAuthorized(services, request, response))
        return;
    try {
        Route(services, request, response);
    } catch (const std::exception& e) {
        Fail(response, 500, std::string("the job repository failed: ") + e.what());
    }
}

void RegisterApiRoutes(THttpRoutes& routes, TServerServices& services) {
    auto handler = [&services](const THttpRequest& request, THttpResponse& response) {
        HandleApiRequest(services, request, response);
    };
    routes.Add("GET", "/api/.*", handler);
    routes.Add("POST", "/api/.*", handler);
}
