// TRunJournal: the outcomes of this server's ended runs, kept in a file until the repository has
// them.
#include "appserver/server/RunJournal.h"

#include "appserver/server/RunRepository.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysErrorMessage.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <sys/file.h>
#include <vector>

namespace {

using nlohmann::json;

// An absent value is written as null, which Optional reads back as nullopt.
template <typename T>
json OrNull(const std::optional<T>& value) {
    return value ? json(*value) : json();
}

// A missing key counts the same as null.
template <typename T>
std::optional<T> Optional(const json& entry, const char* key) {
    const auto found = entry.find(key);
    return found == entry.end() || found->is_null() ? std::nullopt
                                                    : std::optional<T>(found->get<T>());
}

// Gives one entry on one line. Line ends inside the texts are escaped by dump, so ReadFile can
// split the file at every line end.
std::string OutcomeLine(int64_t id, const TRunOutcome& outcome) {
    const json entry = {{"id", id},
                        {"state", RunStateText(outcome.State)},
                        {"resultCode", OrNull(outcome.ResultCode)},
                        {"resultMessage", OrNull(outcome.ResultMessage)},
                        {"exitStatus", OrNull(outcome.ExitStatus)},
                        {"reason", OrNull(outcome.Reason)},
                        {"durationMs", outcome.DurationMs},
                        {"commits", outcome.Commits},
                        {"rollbacks", outcome.Rollbacks},
                        {"logFile", OrNull(outcome.LogFile)},
                        {"ended", outcome.Ended}};
    // Invalid UTF-8, which a message may contain, is replaced. By default dump would throw a JSON
    // exception, which Record's handler for std::runtime_error does not catch.
    return entry.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// When the file is read back, this line cancels the earlier outcome with the same id.
std::string StoredLine(int64_t id) {
    return json{{"id", id}, {"stored", true}}.dump() + "\n";
}

// Fields read with at must be present, or a JSON exception makes ReadFile skip the line; those
// read with Optional may be missing.
TRunOutcome OutcomeOf(const json& entry) {
    TRunOutcome outcome;
    outcome.State = ParseRunState(entry.at("state").get<std::string>());
    outcome.ResultCode = Optional<std::string>(entry, "resultCode");
    outcome.ResultMessage = Optional<std::string>(entry, "resultMessage");
    outcome.ExitStatus = Optional<int>(entry, "exitStatus");
    outcome.Reason = Optional<std::string>(entry, "reason");
    outcome.DurationMs = entry.at("durationMs").get<int64_t>();
    outcome.Commits = entry.at("commits").get<int64_t>();
    outcome.Rollbacks = entry.at("rollbacks").get<int64_t>();
    outcome.LogFile = Optional<std::string>(entry, "logFile");
    outcome.Ended = entry.at("ended").get<std::string>();
    return outcome;
}

// Reads errno, so it must be called right after the failed call, before another one changes it.
std::runtime_error JournalError(const std::string& path, const std::string& what) {
    return std::runtime_error("the journal " + path + ": " + what + ": " + SysErrorMessage(errno));
}

} // namespace

// Takes over the file in a fixed order: open, lock, read what waits, then rewrite the file with
// only that. The name given to the repository with each outcome is the file's name without its
// extension, "alpha" for "alpha.journal", so a journal opened by another server still reports
// under its own name.
TRunJournal::TRunJournal(std::string path, TRunRepository& repository)
    : path_(std::move(path)), serverName_(std::filesystem::path(path_).stem().string()),
      repository_(repository) {
    const std::string directory = std::filesystem::path(path_).parent_path().string();
    if (!ForceDirectories(directory))
        throw JournalError(path_, "cannot make its directory");
    // With O_APPEND each write lands at the current end. Without it, a write after the file is
    // emptied would go to the old position and leave a gap of zero bytes before it. O_NOFOLLOW
    // refuses a symbolic link as the journal.
    fd_.Reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd_.Get() < 0)
        throw JournalError(path_, "cannot open it");
    // The lock is tried without waiting and lasts until the descriptor is closed. It must come
    // before the reading, since a running server may still be adding lines.
    if (flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0)
        throw EJournalInUse("the journal " + path_ + " is held by a running server");
    ReadFile();
    // Only what waits is written back, so that the file does not grow over restarts.
    if (ftruncate(fd_.Get(), 0) != 0)
        throw JournalError(path_, "cannot empty it");
    // These lines are not synced one by one; the fsync below covers them all.
    for (const auto& [id, outcome] : waiting_)
        Append(OutcomeLine(id, outcome), false);
    if (fsync(fd_.Get()) != 0)
        throw JournalError(path_, "cannot sync it");
}

// Replays the lines in order into waiting_. Outcomes for 7 and 8 followed by a stored line for 7
// leave only 8. A later outcome with the same id replaces the earlier one.
void TRunJournal::ReadFile() {
    const std::string text = ReadFileBytes(path_);
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // A line that can't be parsed gives a discarded value, on which at throws the JSON
        // exception caught below.
        const json entry = json::parse(text.substr(start, end - start), nullptr, false);
        try {
            const int64_t id = entry.at("id").get<int64_t>();
            if (entry.contains("stored"))
                waiting_.erase(id);
            else
                waiting_[id] = OutcomeOf(entry);
        } catch (const json::exception&) {
            // Only the last line can be cut short, by an end of the server during its write,
            // before the repository was asked to store it; its run is found lost.
            std::cerr << "vantrel serve: " << path_ << ": a line that is not an outcome is "
                      << "skipped" << std::endl;
        } catch (const std::runtime_error& e) {
            // An outcome in a state that this server does not know is neither stored as another
            // nor dropped: the journal stays for a server that knows it.
            throw std::runtime_error("the journal " + path_ + ": " + e.what());
        }
    }
}

// Callers hold mutex_, except the constructor, where no other thread knows the object yet. A write
// may take only part of the line, so the loop goes on from what is done, and an interrupted call
// is repeated.
void TRunJournal::Append(const std::string& line, bool sync) {
    for (size_t done = 0; done < line.size();) {
        const ssize_t written = ::write(fd_.Get(), line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw JournalError(path_, "cannot write it");
        done += static_cast<size_t>(written);
    }
    if (sync && fdatasync(fd_.Get()) != 0)
        throw JournalError(path_, "cannot sync it");
}

// The outcome goes to memory and to the synced file before the repository is asked, so a failed
// store loses nothing that StorePending can't try again. A failure of the file or of the
// repository is logged and not passed on to the caller.
void TRunJournal::Record(int64_t id, const TRunOutcome& outcome) {
    {
        std::lock_guard lock(mutex_);
        waiting_[id] = outcome;
        try {
            Append(OutcomeLine(id, outcome), true);
        } catch (const std::runtime_error& e) {
            std::cerr << "vantrel serve: " << e.what() << "; the outcome of run " << id
                      << " is kept in memory only" << std::endl;
        }
    }
    try {
        // Called after mutex_ is released: Store takes storing_ first and then mutex_, and holding
        // mutex_ here would reverse that order.
        Store(id);
    } catch (const std::exception& e) {
        std::cerr << "vantrel serve: cannot record the end of run " << id << " (" << e.what()
                  << "); it waits in " << path_ << " until the repository is back" << std::endl;
    }
}

int TRunJournal::StorePending() {
    // The ids are copied because Store erases from waiting_. One that another thread stores in the
    // meantime gives false and is not counted. An exception from the repository ends the loop, and
    // the remaining outcomes keep waiting.
    std::vector<int64_t> ids;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, outcome] : waiting_)
            ids.push_back(id);
    }
    int stored = 0;
    for (int64_t id : ids)
        stored += Store(id) ? 1 : 0;
    return stored;
}

bool TRunJournal::Store(int64_t id) {
    // Lets one store run at a time, so a second call for the same id finds it gone and returns
    // false. mutex_ is not held during the repository call, so a slow database does not keep
    // Record from writing its line.
    std::lock_guard storing(storing_);
    TRunOutcome outcome;
    {
        std::lock_guard lock(mutex_);
        const auto found = waiting_.find(id);
        if (found == waiting_.end())
            return false;
        outcome = found->second;
    }
    // If this throws, the id stays in waiting_ for a later try. A false result is final: the
    // outcome is dropped below like a stored one, and Store still returns true.
    if (!repository_.Finish(id, outcome, serverName_))
        std::cerr << "vantrel serve: run " << id << " has ended in the repository already (by "
                  << "another server, or by an earlier store); this outcome is not stored"
                  << std::endl;
    std::lock_guard lock(mutex_);
    // Erased first, so that the test below sees what is left. With 7 and 8 waiting, storing 7 adds
    // a stored line, and storing 8 then empties the file.
    waiting_.erase(id);
    try {
        // A stored line that is lost costs one more store at the next start, which the
        // repository refuses for a run that has ended: it needs no sync.
        if (!waiting_.empty())
            Append(StoredLine(id), false);
        else if (ftruncate(fd_.Get(), 0) != 0)
            throw JournalError(path_, "cannot empty it");
    } catch (const std::runtime_error& e) {
        std::cerr << "vantrel serve: " << e.what() << std::endl;
    }
    return true;
}

size_t TRunJournal::Waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

int StoreLeftJournals(const std::string& store, const std::string& ownPath,
                      TRunRepository& repository) {
    int stored = 0;
    std::error_code error;
    // With the error code given, a directory that can't be opened yields no entries, and the
    // result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(store, error)) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".journal" || path == ownPath)
            continue;
        try {
            // Opening takes the journal's lock, so one held by a running server throws
            // EJournalInUse and is passed over.
            TRunJournal journal(path, repository);
            stored += journal.StorePending();
            // The file is removed while the lock is still held, and only when nothing waits in it.
            if (journal.Waiting() == 0)
                std::filesystem::remove(path, error);
        } catch (const EJournalInUse&) {
            // Its server runs and stores what it holds itself.
        }
    }
    return stored;
}
