// The checks of a run's library and parameters, shared by runs and schedules.
#include "appserver/server/RunFieldChecks.h"

#include "appserver/jobhost/JsonVariant.h"
#include "appserver/server/JsonDepth.h"
#include "appserver/server/RunRecord.h"
#include "platform/rtl/Exceptions.h"

namespace {

// The texts of the runs' columns that a request fills: varchar(255) on PostgreSQL, kept as
// short on SQLite so that both engines take the same runs.
constexpr size_t kMaxColumnText = 255;

} // namespace

std::string ColumnTextFault(const std::string& field, const std::string& text) {
    // PostgreSQL text can't hold a NUL, and a std::string can.
    if (text.find('\0') != std::string::npos)
        return field + " must not hold the character NUL";
    size_t characters = 0;
    // Counts UTF-8 characters, not bytes, by passing over continuation bytes, whose top bits are
    // 10. The two bytes C3 A9 count as one: C3 masked gives C0, A9 gives 80.
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters > kMaxColumnText)
        return field + " is longer than " + std::to_string(kMaxColumnText) + " characters";
    return "";
}

std::variant<nlohmann::json, std::string> ReadJsonObject(const std::string& body,
                                                         const std::string& fields) {
    // Checked on the raw text, so that a body nested too deep never becomes a JSON value that
    // later code would recurse through.
    if (JsonNestsDeeperThan(body))
        return "the body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    // With exceptions off, malformed text gives a discarded value. That is no object either, so
    // the next test covers both cases.
    nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
    if (!request.is_object())
        return "the body must be a JSON object with " + fields;
    return request;
}

// The order of the checks matters: get would throw on a value that is not a string, and a name
// with a directory must be turned away before LibraryPath looks it up.
std::string LibraryFault(const TRunQueue& queue, const nlohmann::json& library) {
    if (!library.is_string())
        return "\"library\" must be the file name of a batch library";
    const std::string name = library.get<std::string>();
    if (std::string fault = ColumnTextFault("\"library\"", name); !fault.empty())
        return fault;
    if (!IsBareFileName(name))
        return "\"library\" must be a file name without a directory";
    if (queue.LibraryPath(name).empty())
        return "the library " + name + " is not in the server's library directory";
    return "";
}

std::string ParamsFault(const nlohmann::json& params) {
    if (!params.is_array())
        return "\"params\" must be a batch parameter array";
    try {
        // The converted value is dropped; the call is made only to see whether it throws.
        JsonToVariant(params);
    } catch (const EConvertError& e) {
        return "\"params\" is not a batch parameter array: " + AnsiToUtf8(e.Message);
    }
    // Reached only for an array that converts. The queue id is held to the column's limits because
    // it is stored as text, and the "" for a fitting id is the result of the whole check.
    return ColumnTextFault("the queue id (\"params\"[0])", QueueIdOfParams(params));
}
