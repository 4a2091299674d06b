// THttpResponse: the answer a route of the batch server gives, whole or as a stream.
#include "appserver/http/HttpResponse.h"

#include <nlohmann/json.hpp>

#include <strings.h>

void THttpResponse::SetHeader(const std::string& name, const std::string& value) {
    for (auto& [key, text] : Headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            text = value;
            return;
        }
    Headers.emplace_back(name, value);
}

void THttpResponse::SetContent(std::string body, const std::string& contentType) {
    Body = std::move(body);
    SetHeader("Content-Type", contentType);
}

void THttpResponse::SetError(int status, const std::string& message) {
    Status = status;
    SetContent(nlohmann::json{{"error", message}}.dump(-1, ' ', false,
                                                       nlohmann::json::error_handler_t::replace),
               "application/json; charset=utf-8");
}
