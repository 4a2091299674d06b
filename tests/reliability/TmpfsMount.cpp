// TTmpfsMount: a tmpfs of a fixed size mounted over a directory for one test, its files kept.
#include "tests/reliability/TmpfsMount.h"

#include "platform/rtl/SysErrorMessage.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <stdexcept>
#include <string.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Copies one level only: subdirectories and their contents are skipped, the same choice FilesSize
// makes when it counts.
void CopyFiles(const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), to / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
}

} // namespace

bool TTmpfsMount::Available() {
    return geteuid() == 0;
}

TTmpfsMount::TTmpfsMount(const std::string& directory, uint64_t bytes) : directory_(directory) {
    // The mount hides what the directory held, so the files are set aside before it and copied
    // back in afterwards.
    TTempDir saved;
    CopyFiles(directory, saved.Path());
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", directory.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        throw std::runtime_error("cannot mount a tmpfs on " + directory + ": " +
                                 SysErrorMessage(errno));
    try {
        CopyFiles(saved.Path(), directory);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the mount is
        // undone here, for example when bytes is too small for the saved files.
        umount2(directory.c_str(), MNT_DETACH);
        throw;
    }
}

void TTmpfsMount::Resize(uint64_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    // MS_REMOUNT changes the mounted file system in place and keeps its files. The other flags are
    // repeated because a remount sets them anew. A size below what is already in use is refused
    // and raises the error.
    if (mount("tmpfs", directory_.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV,
              options.c_str()) != 0)
        throw std::runtime_error("cannot resize the tmpfs on " + directory_ + ": " +
                                 SysErrorMessage(errno));
}

TTmpfsMount::~TTmpfsMount() {
    // Lazily, so that a file a failed test left open does not keep the mount.
    umount2(directory_.c_str(), MNT_DETACH);
}

// Adds up file lengths, without the rounding to whole pages in a tmpfs, so a mount needs some room
// above this sum.
uint64_t FilesSize(const std::string& directory) {
    uint64_t size = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        if (entry.is_regular_file())
            size += entry.file_size();
    return size;
}
