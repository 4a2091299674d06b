// TTmpfsMount: a tmpfs of a fixed size mounted over a directory for one test, its files kept.
#pragma once

#include <cstdint>
#include <string>

// Mounts a tmpfs of the given size over directory (which must exist), copies the files the
// directory held into it and, when the test ends, unmounts it again; the files written meanwhile
// are gone then and the directory shows its old files. Needs root: Available() says whether the
// process may mount.
class TTmpfsMount {
public:
    static bool Available();

    TTmpfsMount(const std::string& directory, uint64_t bytes);
    ~TTmpfsMount();
    // Gives the file system a new size, for example room to read what a test wrote.
    void Resize(uint64_t bytes);
    TTmpfsMount(const TTmpfsMount&) = delete;
    TTmpfsMount& operator=(const TTmpfsMount&) = delete;

private:
    std::string directory_;
};

// The size of the regular files directly in a directory.
uint64_t FilesSize(const std::string& directory);
