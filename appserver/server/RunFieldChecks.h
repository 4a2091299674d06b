// The checks of what a request asks the server to run: its body, library and parameters.
#pragma once

#include "appserver/server/RunQueue.h"

#include <nlohmann/json.hpp>

#include <string>
#include <variant>

// The reason a text does not fit its column (255 characters, no NUL), or "" when it does.
std::string ColumnTextFault(const std::string& field, const std::string& text);

// The body as a JSON object, or the reason it is none; nesting is bounded before it is parsed.
// fields names the object's fields for the message.
std::variant<nlohmann::json, std::string> ReadJsonObject(const std::string& body,
                                                         const std::string& fields);

// The reason "library" names no batch library of the server's libraries, or "".
std::string LibraryFault(const TRunQueue& queue, const nlohmann::json& library);
// The reason "params" is no batch parameter array, or its queue id no column's text, or "".
std::string ParamsFault(const nlohmann::json& params);
