// TOpenCCConverter: one OpenCC character conversion (simplified and traditional Chinese).
#pragma once

#include <string>
#include <string_view>

// Opens the OpenCC configuration (a file name such as "s2tw.json", looked up in OpenCC's data
// directory) on construction; a configuration that cannot be opened raises EOleError.
class TOpenCCConverter {
public:
    explicit TOpenCCConverter(const char* configFileName);
    TOpenCCConverter(const TOpenCCConverter&) = delete;
    TOpenCCConverter& operator=(const TOpenCCConverter&) = delete;
    ~TOpenCCConverter();

    // The UTF-8 text with its characters converted; characters without a counterpart stay.
    std::string Convert(std::string_view utf8) const;

private:
    void* handle_;
};
