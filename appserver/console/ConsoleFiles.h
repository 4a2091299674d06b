// ConsoleFiles: the console's static files, built into the executable.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

struct TConsoleFile {
    const char* Name; // the file's name in appserver/console, such as "index.html"
    const unsigned char* Data;
    std::size_t Size;

    std::string_view Text() const { return {reinterpret_cast<const char*>(Data), Size}; }
};

// Every file, in the order the build lists them.
std::span<const TConsoleFile> ConsoleFiles();
// The file of that exact name, or nullptr.
const TConsoleFile* FindConsoleFile(std::string_view name);
// The Content-Type a file is served with, by its extension.
const char* ConsoleContentType(std::string_view name);
