// TRunJournal: the outcomes of this server's ended runs, kept in a file until the repository has
// them.
#pragma once

#include "appserver/server/FileDescriptor.h"
#include "appserver/server/RunRecord.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class TRunRepository;

// An outcome is written to the file and synced before the repository is asked to store it, so
// that neither an outage of the database nor the end of the server loses it: it is stored again
// until the repository has it, by this process or by the next one started under the same name.
// The file holds one JSON line per outcome and per outcome stored; it is emptied whenever
// nothing is left to store.
class TRunJournal {
public:
    // Opens the file, made with its directory when missing, and takes the outcomes in it that
    // were not stored. Raises std::runtime_error when it cannot be opened.
    TRunJournal(std::string path, TRunRepository& repository);

    // Writes the outcome of run id to the file, then stores it; when the repository fails, the
    // outcome waits for StorePending.
    void Record(int64_t id, const TRunOutcome& outcome);
    // Stores the waiting outcomes, oldest run first; gives how many went in. Raises the
    // repository's error when it fails; what is not stored waits.
    int StorePending();
    size_t Waiting() const;
    const std::string& Path() const { return path_; }

private:
    // Stores one waiting outcome; false when it was no longer waiting.
    bool Store(int64_t id);
    void ReadFile();
    // Appends a line; synced when sync is set. Raises std::runtime_error.
    void Append(const std::string& line, bool sync);

    const std::string path_;
    TRunRepository& repository_;
    mutable std::mutex mutex_; // the file and waiting_
    std::mutex storing_;       // one store at a time, so that no outcome is stored twice
    std::map<int64_t, TRunOutcome> waiting_;
    TFd fd_;
};
