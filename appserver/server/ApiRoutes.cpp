// The batch server's API under /api: runs submitted, listed, read, cancelled and retried.
#include "appserver/server/ApiRoutes.h"

#include "appserver/console/ConsoleFiles.h"
#include "appserver/server/RunFieldChecks.h"
#include "appserver/server/RunSummary.h"
#include "appserver/server/ScheduleJson.h"
#include "appserver/server/ScheduleRoutes.h"
#include "appserver/server/ServerAuth.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <variant>

namespace {

using nlohmann::json;

// Turns an authorized request into work on the run queue, the job repository or the schedules.
// Answers are JSON, except that log pages and their images go out as they are. HandleApiRequest
// checks the authorization, then Route picks a handler by path and method. A handler completes the
// response itself, often through Reply or Fail, so its caller returns right after it. New and
// retried runs both pass through SubmitRun, which stores the run before it wakes the queue. A
// std::exception that leaves a handler ends as a 500 in HandleApiRequest.
constexpr int kDefaultListLimit = 100;
constexpr int kMaxListLimit = 1000;

// Log pages may be shown in the console's frame, but run nothing: no scripts, no forms, only
// the server's own images and styles.
constexpr char kLogContentSecurityPolicy[] =
    "default-src 'none'; img-src 'self'; style-src 'self'; frame-ancestors 'self'; sandbox";

void Reply(THttpResponse& response, int status, const json& body) {
    response.Status = status;
    // The replace handler turns bytes that are not valid UTF-8 into U+FFFD; with the default
    // handler dump would throw on them.
    response.SetContent(body.dump(-1, ' ', false, json::error_handler_t::replace),
                        "application/json; charset=utf-8");
}

void Fail(THttpResponse& response, int status, const std::string& message) {
    response.SetError(status, message);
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
        // A code page without a case of its own is named by its number: 1252 gives "windows-1252".
        return "windows-" + std::to_string(codePage);
    }
}

// RetryRun fills this by position, so the order of the fields must stay: all are strings, and a
// swap would still compile.
struct TSubmission {
    std::string Library;
    std::string Params;
    std::string QueueId;
};

// The library and the parameters of a submission, or the reason for a 400.
std::variant<TSubmission, std::string> ReadSubmission(TServerServices& services,
                                                      const std::string& body) {
    std::variant<json, std::string> read = ReadJsonObject(body, "\"library\" and \"params\"");
    if (const std::string* fault = std::get_if<std::string>(&read))
        return *fault;
    const json& request = std::get<json>(read);
    // A missing key becomes JSON null instead of an exception, so the checks below get to judge
    // it.
    const json library = request.value("library", json());
    const json params = request.value("params", json());
    if (std::string fault = LibraryFault(services.Queue, library); !fault.empty())
        return fault;
    if (std::string fault = ParamsFault(params); !fault.empty())
        return fault;
    // get<std::string>() throws on anything but a string, so LibraryFault has to come first. The
    // parameters are kept as compact JSON text: {"a": 1} becomes {"a":1}.
    return TSubmission{library.get<std::string>(), params.dump(), QueueIdOfParams(params)};
}

void SubmitRun(TServerServices& services, const TSubmission& submission, THttpResponse& response) {
    const std::optional<int64_t> id = services.Repository.Submit(
        submission.Library, submission.Params, submission.QueueId, services.Config.QueueLimit);
    // No id means that the limit passed to Submit refused the run, so there is nothing to wake the
    // queue for.
    if (!id)
        return Fail(response, 429,
                    "the queue holds " + std::to_string(services.Config.QueueLimit) +
                        " runs already");
    // Woken only now that the run is stored, so that the queue can find it. The status is 202
    // because the run is merely queued at this point.
    services.Queue.Wake();
    Reply(response, 202, {{"id", *id}, {"state", RunStateText(TRunState::Queued)}});
}

void ListRuns(TServerServices& services, const THttpRequest& request, THttpResponse& response) {
    const std::string stateText = request.Param("state");
    const std::optional<TRunState> state = FindRunState(stateText);
    // Only a non-empty text can be unknown; an empty state is accepted.
    if (!stateText.empty() && !state)
        return Fail(response, 400, "unknown state " + stateText);
    int limit = kDefaultListLimit;
    if (request.HasParam("limit")) {
        const std::string text = request.Param("limit");
        // The order matters: stoi runs only on one to four digits, so it can neither throw nor
        // overflow. "1000" passes, while "0", "1001" and an empty "limit=" give a 400; leaving the
        // parameter out gives the default of 100.
        if (text.empty() || text.size() > 4 ||
            text.find_first_not_of("0123456789") != std::string::npos ||
            (limit = std::stoi(text)) < 1 || limit > kMaxListLimit)
            return Fail(response, 400,
                        "limit must be a number from 1 to " + std::to_string(kMaxListLimit));
    }
    json runs = json::array();
    for (const TRunRecord& run : services.Repository.ListSummaries(state, limit))
        runs.push_back(RunSummaryToJson(run));
    Reply(response, 200, {{"runs", runs}});
}

void ServeLog(TServerServices& services, const TRunRecord& run, THttpResponse& response) {
    // The recorded name only decides whether there is a log to show; the page itself is read by
    // the run's id.
    if (!run.LogFile || !IsBareFileName(*run.LogFile))
        return Fail(response, 404, "run " + std::to_string(run.Id) + " wrote no log");
    std::string page;
    try {
        // The log file can be missing although the run names one. That is a 404 here, where an
        // uncaught exception would be reported as a failure of the repository.
        page = services.Queue.LogStore().Read(run.Id);
    } catch (const EInOutError&) {
        return Fail(response, 404, "the log of run " + std::to_string(run.Id) + " is gone");
    }
    // The page's bytes are not converted, so the header has to name the process's ANSI code page
    // for the browser to decode them.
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

// The run with the schedule and firing time that made it (null for a run submitted by hand).
json WholeRun(TServerServices& services, const TRunRecord& run) {
    json whole = RunToJson(run);
    const std::optional<std::pair<int64_t, int64_t>> firing =
        services.Schedules.FiringOfRun(run.Id);
    // Both keys are present in either case, as null without a firing. The pair holds the
    // schedule's id first, then the firing time in UTC seconds.
    whole["scheduleId"] = firing ? json(firing->first) : json();
    whole["firingTime"] = firing ? json(UtcSecondsText(firing->second)) : json();
    return whole;
}

void CancelRun(TServerServices& services, int64_t id, THttpResponse& response) {
    // This server's own run is stopped whatever the repository's state, down or not.
    if (services.Queue.StopLocalRun(id))
        return Reply(response, 202, {{"id", id}, {"state", RunStateText(TRunState::Running)}});
    // Reached only when StopLocalRun did not take the run.
    switch (services.Repository.Cancel(id)) {
    case TRunRepository::TCancel::Dropped:
        return Reply(response, 202, {{"id", id}, {"state", RunStateText(TRunState::Cancelled)}});
    // The run has been asked to stop but has not ended yet, so the reply still says running.
    case TRunRepository::TCancel::Requested:
        return Reply(response, 202, {{"id", id}, {"state", RunStateText(TRunState::Running)}});
    case TRunRepository::TCancel::Ended:
        return Fail(response, 409, "run " + std::to_string(id) + " has ended already");
    // Leaves the switch for the 404 below; the other outcomes return.
    case TRunRepository::TCancel::Unknown:
        break;
    }
    Fail(response, 404, "no run " + std::to_string(id));
}

void RetryRun(TServerServices& services, const TRunRecord& run, THttpResponse& response) {
    if (!HasEnded(run.State))
        return Fail(response, 409, "run " + std::to_string(run.Id) + " has not ended");
    // The stored values go in without the checks of ReadSubmission, but the queue limit still
    // applies, so a retry can get a 429. The reply carries the id that Submit returns.
    SubmitRun(services, {run.Library, run.Params, run.QueueId}, response);
}

// /api/runs/ID and what is below it.
void HandleRunRequest(TServerServices& services, const THttpRequest& request,
                      THttpResponse& response, int64_t id, const std::string& action) {
    const bool post = request.Method == "POST";
    // Both sides must agree: POST on a plain run or its log is refused, and so is GET on cancel or
    // retry.
    if (post != (action == "cancel" || action == "retry"))
        return Fail(response, 405, "method " + request.Method + " not allowed here");
    // Handled before the lookup, because Find needs the repository and stopping a local run must
    // work without it.
    if (action == "cancel")
        return CancelRun(services, id, response);
    const std::optional<TRunRecord> run = services.Repository.Find(id);
    if (!run)
        return Fail(response, 404, "no run " + std::to_string(id));
    if (action == "retry")
        return RetryRun(services, *run, response);
    if (action == "log")
        return ServeLog(services, *run, response);
    // Only the two image names in Route's pattern can get here. A log at /api/runs/7/log that
    // names rightbg.gif makes the browser ask for /api/runs/7/rightbg.gif.
    if (!action.empty())
        return ServeLogImage(action, response);
    Reply(response, 200, WholeRun(services, *run));
}

void Route(TServerServices& services, const THttpRequest& request, THttpResponse& response) {
    // Static, so the pattern is compiled once. At most 18 digits are allowed, which fit an
    // int64_t, so the stoll below cannot overflow; a longer id is a 404.
    static const std::regex runPath(
        "/api/runs/([0-9]{1,18})(?:/(log|cancel|retry|rightbg\\.gif|logos64\\.gif))?");
    std::smatch match;
    if (request.Path == "/api/schedules" || request.Path.starts_with("/api/schedules/"))
        return HandleScheduleRequest(services, request, response);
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
    // Without an action the second group is empty, which HandleRunRequest takes as a request for
    // the run itself.
    if (std::regex_match(request.Path, match, runPath))
        return HandleRunRequest(services, request, response, std::stoll(match[1].str()),
                                match[2].str());
    Fail(response, 404, "no such resource");
}

} // namespace

void HandleApiRequest(TServerServices& services, const THttpRequest& request,
                      THttpResponse& response) {
    // IsAuthorized is given the response to fill in when it refuses, so nothing may be added to it
    // here.
    if (!IsAuthorized(services, request, response))
        return;
    try {
        Route(services, request, response);
    } catch (const std::exception& e) {
        Fail(response, 500, std::string("the job repository failed: ") + e.what());
    }
}

void RegisterApiRoutes(THttpRoutes& routes, TServerServices& services) {
    // The handler keeps a reference to services, which must therefore outlive the routes.
    auto handler = [&services](const THttpRequest& request, THttpResponse& response) {
        HandleApiRequest(services, request, response);
    };
    for (const char* method : {"GET", "POST", "PATCH", "DELETE"})
        routes.Add(method, "/api/.*", handler);
}
