// THttpResponse: the answer a route of the batch server gives, whole or as a stream.
#pragma once

#include "appserver/http/HttpStream.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct THttpResponse {
    int Status = 200;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // When set, the body is this stream's bytes as they come, and Body is not sent.
    std::shared_ptr<THttpStream> Stream;

    // Replaces a header of the same name.
    void SetHeader(const std::string& name, const std::string& value);
    void SetContent(std::string body, const std::string& contentType);
    // The API's form of an error: {"error": message} in JSON.
    void SetError(int status, const std::string& message);
};
