// A scratch directory of the fuzz process, for targets whose readers take a file.
#include "tests/fuzz/FuzzScratch.h"

#include "platform/os/Files.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

class TScratch {
public:
    TScratch() {
        std::string pattern =
            IncludeTrailingPathDelimiter(GetTempDirectory()) + "vantrel-fuzz.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create the fuzz scratch directory");
        path_ = pattern;
    }
    ~TScratch() {
        std::error_code ignored; // a directory left behind is the temporary directory's business
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace

const std::string& FuzzScratchDirectory() {
    static const TScratch scratch;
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
