// ConsoleFiles: finding a built-in console file and its Content-Type.
#include "appserver/console/ConsoleFiles.h"

#include <algorithm>

// Finds built-in files by exact name in a linear search, and derives a content type from the
// name's ending alone, whether or not such a file exists.
const TConsoleFile* FindConsoleFile(std::string_view name) {
    std::span<const TConsoleFile> files = ConsoleFiles();
    auto found = std::find_if(files.begin(), files.end(),
                              [name](const TConsoleFile& file) { return file.Name == name; });
    // The pointer refers to the element behind the span, not to a copy.
    return found == files.end() ? nullptr : &*found;
}

const char* ConsoleContentType(std::string_view name) {
    if (name.ends_with(".html"))
        return "text/html; charset=utf-8";
    if (name.ends_with(".js"))
        return "text/javascript; charset=utf-8";
    if (name.ends_with(".css"))
        return "text/css; charset=utf-8";
    if (name.ends_with(".json"))
        return "application/json; charset=utf-8";
    if (name.ends_with(".gif"))
        return "image/gif";
    // Endings are compared case-sensitively, so "A.HTML" ends up here too.
    return "application/octet-stream";
}
