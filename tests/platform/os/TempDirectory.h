// TempDirectory: a fresh directory for one test, removed with everything in it at the end.
#pragma once

#include "platform/os/Files.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class TempDirectory {
public:
    TempDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantrel-os-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        path_ = pattern;
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    ~TempDirectory() {
        std::error_code ignored; // leftovers in the system's temporary directory do no harm
        std::filesystem::remove_all(path_, ignored);
    }

    const std::string& Path() const { return path_; }
    // The path of name inside the directory.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file inside the directory and returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        std::string file = *this / name;
        WriteFileBytes(file, bytes);
        return file;
    }

private:
    std::string path_;
};
