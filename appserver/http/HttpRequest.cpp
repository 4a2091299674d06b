// THttpRequest: one request of the batch server as its routes see it, read in full.
#include "appserver/http/HttpRequest.h"

#include <charconv>
#include <strings.h>

namespace {

// A form value with "+" for space and %XX escapes; a malformed escape stays as it is.
std::string FormDecode(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (unsigned byte = 0;
                   text[i] == '%' && i + 2 < text.size() &&
                   std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16).ptr ==
                       text.data() + i + 3) {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

} // namespace

bool TCaseless::operator()(const std::string& left, const std::string& right) const {
    return strcasecmp(left.c_str(), right.c_str()) < 0;
}

std::string THttpRequest::Header(const std::string& name) const {
    const auto found = Headers.find(name);
    return found == Headers.end() ? "" : found->second;
}

bool THttpRequest::HasParam(std::string_view name) const {
    for (const auto& [key, value] : Query)
        if (key == name)
            return true;
    return false;
}

std::string THttpRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : Query)
        if (key == name)
            return value;
    return "";
}

std::string THttpRequest::FormField(std::string_view name) const {
    std::string_view rest = Body;
    while (!rest.empty()) {
        const size_t end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos && FormDecode(pair.substr(0, equals)) == name)
            return FormDecode(pair.substr(equals + 1));
    }
    return "";
}
