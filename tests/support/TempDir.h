// TTempDir: a fresh directory for one test, removed with everything in it at the end.
#pragma once

#include <string>
#include <string_view>

class TTempDir {
public:
    TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    ~TTempDir();

    const std::string& Path() const { return path_; }
    // The path of a file in the directory.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file in the directory and returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const;

private:
    std::string path_;
};
