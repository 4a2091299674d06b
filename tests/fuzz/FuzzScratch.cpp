// A scratch directory of the fuzz process, for targets whose readers take a file.
#include "tests/fuzz/FuzzScratch.h"

#include "platform/os/Files.h"
#include "tests/support/TempDir.h"

#include <filesystem>

const std::string& FuzzScratchDirectory() {
    static const TTempDir scratch;
    return scratch.Path();
}

void ClearScratchAlertLog() {
    std::error_code ignored; // none there yet
    std::filesystem::remove_all(IncludeTrailingPathDelimiter(FuzzScratchDirectory()) + "Log",
                                ignored);
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
    std::string path = IncludeTrailingPathDelimiter(FuzzScratchDirectory()) + name;
    WriteFileBytes(path, bytes);
    return path;
}
