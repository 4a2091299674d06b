// TRunLogStore: the server's own copies of its runs' log pages, one file per run.
#pragma once

#include <cstdint>
#include <string>

// A job writes its page under its queue id and log suffix in the log directory, where the next
// run of the same two replaces it. At the run's end the server copies the page the child named
// to "<directory>/ID.htm", so that the run's page stays its own.
class TRunLogStore {
public:
    // directory: where the copies are kept (made when missing); logDirectory: where jobs write
    // their pages, the only place a copy is taken from.
    TRunLogStore(std::string directory, std::string logDirectory);

    // Copies the page at reportedPath as the page of run id and gives its file name. The page
    // must be a regular file of the log directory with one link, and still the file the job
    // named (reportedFile, FileIdentity); a symbolic link at its name is not followed. Raises
    // std::runtime_error saying why a page is not taken.
    std::string Keep(int64_t id, const std::string& reportedPath,
                     const std::string& reportedFile) const;
    // The kept page of run id; raises EInOutError when there is none.
    std::string Read(int64_t id) const;

    const std::string& Directory() const { return directory_; }

private:
    std::string PathOf(int64_t id) const;

    const std::string directory_;
    const std::string logDirectory_;
};
