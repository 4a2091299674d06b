// /api/schedules: a schedule's settings read from JSON and checked field by field, and the
// schedules' routes.
#include "appserver/server/ScheduleRoutes.h"

#include "appserver/server/FiringTimes.h"
#include "appserver/server/RunFieldChecks.h"
#include "appserver/server/ScheduleJson.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <set>
#include <stdexcept>
#include <variant>

namespace {

using nlohmann::json;
using std::chrono::sys_seconds;

// Answers the schedule requests: the path and method choose a handler, which works through the
// store and the scheduler in `services`. Create and Change share ReadSettings, which lays the
// request's fields over a base, either defaults or the stored settings, and gives back complete
// settings or the text of a fault. Nothing is written until all its checks have passed. Only the
// field names in this set are accepted, so a new field must be added here as well as read there.
const std::set<std::string> kFields = {"name",     "library", "params", "cron",
                                       "timeZone", "enabled", "missed", "overlap"};

void Reply(THttpResponse& response, int status, const json& body) {
    response.Status = status;
    // With `replace`, bytes that are not valid UTF-8 become the replacement character; the default
    // handler would throw here.
    response.SetContent(body.dump(-1, ' ', false, json::error_handler_t::replace),
                        "application/json; charset=utf-8");
}

// Cut to whole seconds, the unit in which Since and the firing times are stored.
sys_seconds Now() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// The reason the expression and zone of the settings cannot fire, or "".
std::string FiringFault(const TScheduleSettings& settings, bool withSeconds) {
    // Optional, so that the expression can be built inside the try block and still be used after
    // it.
    std::optional<TCronExpression> expression;
    try {
        expression.emplace(settings.Cron, withSeconds);
    } catch (const std::invalid_argument& e) {
        return std::string("\"cron\": ") + e.what();
    }
    const date::time_zone* zone = nullptr;
    try {
        zone = &FindTimeZone(settings.TimeZone);
    } catch (const std::invalid_argument& e) {
        return std::string("\"timeZone\": ") + e.what();
    }
    // A well-formed expression can still match no date, such as one for 30 February. Without this
    // check the schedule would be stored and stay silent.
    if (!NextFiring(*expression, *zone, Now()))
        return "\"cron\": the expression selects no time in the next eight years";
    return "";
}

// A text field into `text`; the reason it is no fitting text otherwise.
std::string TakeText(const json& request, const char* field, std::string& text) {
    // A field that is not there is no fault and leaves `text` as it was, which is how a change
    // keeps the stored value.
    const auto value = request.find(field);
    if (value == request.end())
        return "";
    if (!value->is_string())
        return std::string("\"") + field + "\" must be a text";
    // `text` is overwritten before it is checked. That does no harm, as ReadSettings works on its
    // own copy and returns the fault in its place.
    text = value->get<std::string>();
    return ColumnTextFault(std::string("\"") + field + "\"", text);
}

// The policy of the request's field into policy, when the field is there; false when it is not
// one of the texts parse takes.
template <typename TPolicy>
bool TakePolicy(const json& request, const char* field,
                std::optional<TPolicy> (*parse)(const std::string&), TPolicy& policy) {
    if (!request.contains(field))
        return true;
    const json& value = request[field];
    // A value that is no text, such as null or 1, counts as a policy that cannot be parsed: the
    // result is false and `policy` keeps its value.
    std::optional<TPolicy> parsed =
        value.is_string() ? parse(value.get<std::string>()) : std::nullopt;
    if (parsed)
        policy = *parsed;
    return parsed.has_value();
}

// The policies and the switch; the reason one is not of its kind otherwise.
std::string TakePolicies(const json& request, TScheduleSettings& settings) {
    // Only a JSON boolean will do; the text "true" and the number 1 are refused.
    if (request.contains("enabled")) {
        if (!request["enabled"].is_boolean())
            return "\"enabled\" must be true or false";
        settings.Enabled = request["enabled"].get<bool>();
    }
    if (!TakePolicy(request, "missed", ParseMissedFirings, settings.Missed))
        return "\"missed\" must be \"skip\" or \"once\"";
    if (!TakePolicy(request, "overlap", ParseOverlappingRuns, settings.Overlap))
        return "\"overlap\" must be \"skip\" or \"queue\"";
    return "";
}

// The settings that the request's fields change from `base`, or the reason for a 400.
std::variant<TScheduleSettings, std::string>
ReadSettings(TServerServices& services, const std::string& body, TScheduleSettings settings) {
    // The variant holds either the parsed object or the text of what is wrong with the body.
    std::variant<json, std::string> read = ReadJsonObject(body, "a schedule's fields");
    if (const std::string* fault = std::get_if<std::string>(&read))
        return *fault;
    const json& request = std::get<json>(read);
    // Unknown names are refused, so that a misspelt field such as "timezone" gets a 400 and is not
    // silently ignored.
    for (const auto& [field, value] : request.items())
        if (!kFields.contains(field))
            return "\"" + field + "\" is no field of a schedule";
    if (request.contains("library")) {
        // The check must come first, because get<std::string>() throws on a value that is no text.
        if (std::string fault = LibraryFault(services.Queue, request["library"]); !fault.empty())
            return fault;
        settings.Library = request["library"].get<std::string>();
    }
    if (request.contains("params")) {
        if (std::string fault = ParamsFault(request["params"]); !fault.empty())
            return fault;
        // Kept as compact JSON text, the form that the PARAMS column holds and ScheduleToJson
        // parses again.
        settings.Params = request["params"].dump();
    }
    // Each field name is paired with a pointer into `settings`, so TakeText writes straight into
    // the copy that is returned.
    for (const auto& [field, text] :
         {std::pair("name", &settings.Name), std::pair("cron", &settings.Cron),
          std::pair("timeZone", &settings.TimeZone)})
        if (std::string fault = TakeText(request, field, *text); !fault.empty())
            return fault;
    if (std::string fault = TakePolicies(request, settings); !fault.empty())
        return fault;
    // Tested on the merged settings: a new schedule without a name fails, a change that leaves the
    // name out keeps the stored one, and a change that sends "" fails.
    if (settings.Name.empty())
        return std::string("\"name\" must be a text that is not empty");
    // Params is JSON text here, so an empty array is "[]" and passes; only params that were never
    // given are "".
    if (settings.Library.empty() || settings.Params.empty())
        return std::string("a schedule needs \"library\" and \"params\"");
    // Comes last because it needs the expression and the zone together. A change that sends only
    // "timeZone" is thus tested with the stored cron expression.
    if (std::string fault = FiringFault(settings, services.Config.ScheduleSeconds); !fault.empty())
        return fault;
    return settings;
}

// Reads the last runs with a query of its own, so List makes one such query for each schedule.
json Shown(TServerServices& services, const TSchedule& schedule) {
    return ScheduleToJson(schedule, services.Schedules.LastRuns(schedule.Id, kShownRuns),
                          services.Config.ScheduleSeconds, Now());
}

void Create(TServerServices& services, const THttpRequest& request, THttpResponse& response) {
    TScheduleSettings defaults;
    // The zone used when the request names none; a "timeZone" in the request replaces it.
    defaults.TimeZone = ServerTimeZone().name();
    std::variant<TScheduleSettings, std::string> settings =
        ReadSettings(services, request.Body, defaults);
    if (const std::string* fault = std::get_if<std::string>(&settings))
        return response.SetError(400, *fault);
    const TScheduleSettings& made = std::get<TScheduleSettings>(settings);
    // The current second becomes the schedule's Since, so it does not fire for times before it was
    // made.
    std::optional<int64_t> id = services.Schedules.Create(made, Now().time_since_epoch().count());
    if (!id)
        return response.SetError(409, "a schedule named " + made.Name + " exists already");
    Reply(response, 201, Shown(services, *services.Schedules.Find(*id)));
}

void List(TServerServices& services, THttpResponse& response) {
    json schedules = json::array();
    for (const TSchedule& schedule : services.Schedules.List())
        schedules.push_back(Shown(services, schedule));
    Reply(response, 200, {{"schedules", schedules}});
}

void Change(TServerServices& services, const THttpRequest& request, const TSchedule& schedule,
            THttpResponse& response) {
    // The stored settings are the base, so fields that the request leaves out keep their values.
    std::variant<TScheduleSettings, std::string> settings =
        ReadSettings(services, request.Body, schedule.Settings);
    if (const std::string* fault = std::get_if<std::string>(&settings))
        return response.SetError(400, *fault);
    const TScheduleSettings& changed = std::get<TScheduleSettings>(settings);
    // The schedule was found earlier in the request, but it can be deleted before the update,
    // hence the Unknown case.
    switch (services.Schedules.Update(schedule.Id, changed, Now().time_since_epoch().count())) {
    case TScheduleStore::TChange::NameTaken:
        return response.SetError(409, "a schedule named " + changed.Name + " exists already");
    case TScheduleStore::TChange::Unknown:
        return response.SetError(404, "no schedule " + std::to_string(schedule.Id));
    case TScheduleStore::TChange::Done:
        break;
    }
    Reply(response, 200, Shown(services, *services.Schedules.Find(schedule.Id)));
}

void FireNow(TServerServices& services, const TSchedule& schedule, THttpResponse& response) {
    // Read once, so that the firing time in the answer is the very second that was given to the
    // scheduler.
    const sys_seconds now = Now();
    using TResult = TScheduler::TManualFiring::TResult;
    const TScheduler::TManualFiring fired = services.Scheduler.FireNow(schedule, now);
    // A firing is keyed by schedule and second, so a second request within the same second ends
    // here.
    if (fired.Result == TResult::FiredAlready)
        return response.SetError(409, "the schedule fired at this second already");
    if (fired.Result == TResult::QueueFull)
        return response.SetError(
            429, "the queue holds " + std::to_string(services.Config.QueueLimit) + " runs already");
    // 202, because the run is only queued at this point; its "id" lets the client follow it.
    Reply(response, 202,
          {{"id", fired.RunId},
           {"state", RunStateText(TRunState::Queued)},
           {"scheduleId", schedule.Id},
           {"firingTime", UtcSecondsText(now.time_since_epoch().count())}});
}

void HandleOne(TServerServices& services, const THttpRequest& request, THttpResponse& response,
               int64_t id, const std::string& action) {
    // Looked up before the method is checked, so an unknown id gives 404 whatever the method is.
    const std::optional<TSchedule> schedule = services.Schedules.Find(id);
    if (!schedule)
        return response.SetError(404, "no schedule " + std::to_string(id));
    // `action` is empty for a path that ends with the id, and "fire" is the one other value the
    // path pattern lets through.
    if (action == "fire")
        return request.Method == "POST"
                   ? FireNow(services, *schedule, response)
                   : response.SetError(405, "method " + request.Method + " not allowed here");
    if (request.Method == "GET" || request.Method == "HEAD")
        return Reply(response, 200, Shown(services, *schedule));
    if (request.Method == "PATCH")
        return Change(services, request, *schedule, response);
    if (request.Method == "DELETE") {
        services.Schedules.Delete(id);
        return Reply(response, 200, {{"id", id}, {"deleted", true}});
    }
    response.SetError(405, "method " + request.Method + " not allowed here");
}

} // namespace

void HandleScheduleRequest(TServerServices& services, const THttpRequest& request,
                           THttpResponse& response) {
    // At most 18 digits, so std::stoll cannot overflow: 999999999999999999 is below the int64_t
    // limit of about 9.22e18. A longer id does not match and gets the 404 at the end.
    static const std::regex schedulePath("/api/schedules/([0-9]{1,18})(?:/(fire))?");
    std::smatch match;
    if (request.Path == "/api/schedules") {
        if (request.Method == "GET" || request.Method == "HEAD")
            return List(services, response);
        if (request.Method == "POST")
            return Create(services, request, response);
        return response.SetError(405, "method " + request.Method + " not allowed here");
    }
    // When the path has no "/fire", the second group is unmatched and its str() is empty.
    if (std::regex_match(request.Path, match, schedulePath))
        return HandleOne(services, request, response, std::stoll(match[1].str()), match[2].str());
    response.SetError(404, "no such resource");
}
