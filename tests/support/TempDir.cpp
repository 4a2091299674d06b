// TTempDir: a fresh directory for one test, removed with everything in it at the end.
#include "tests/support/TempDir.h"

#include "platform/os/Files.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TTempDir::TTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-test.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TTempDir::~TTempDir() {
    std::error_code ignored; // what cannot be removed is left to the system's temporary directory
    std::filesystem::remove_all(path_, ignored);
}

std::string TTempDir::Write(const std::string& name, std::string_view bytes) const {
    std::string file = *this / name;
    WriteFileBytes(file, bytes);
    return file;
}
