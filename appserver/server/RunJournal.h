// TRunJournal: the outcomes of this server's ended runs, kept in a file until the repository has
// them.
#pragma once

#include "appserver/server/FileDescriptor.h"
#include "appserver/server/RunRecord.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

class TRunRepository;

class EJournalInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An outcome is written to the file and synced before the repository is asked to store it, so
// that neither an outage of the database nor the end of the server loses it: it is stored again
// until the repository has it, by this process or by the next server of the installation. The
// file is the journal of the server its name names (RunJournalPath), held locked while it is
// open. It holds one JSON line per outcome and per outcome stored; it is emptied whenever
// nothing is left to store.
class TRunJournal {
public:
    // Opens the file, made with its directory when missing, and takes the outcomes in it that
    // were not stored. Raises EJournalInUse when another server holds it, std::runtime_error
    // when it cannot be opened.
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
    const std::string serverName_; // whose runs the outcomes are
    TRunRepository& repository_;
    mutable std::mutex mutex_; // the file and waiting_
    std::mutex storing_;       // one store at a time, so that no outcome is stored twice
    std::map<int64_t, TRunOutcome> waiting_;
    TFd fd_;
};

// Stores the outcomes in the journals of the store (but ownPath) that no running server holds:
// those of servers that ended under another name (another port or host name). A journal left
// empty is removed. Gives how many outcomes went in; raises the repository's error.
int StoreLeftJournals(const std::string& store, const std::string& ownPath,
                      TRunRepository& repository);
