// RunInChildProcess: one job in a `vantrel run` child process, with its progress over a pipe.
#include "appserver/server/RunProcess.h"

#include "appserver/server/FileDescriptor.h"
#include "lib/ProgressReport.h"
#include "platform/rtl/SysErrorMessage.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <regex>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Runs one job in a forked child and turns its end into a run outcome. RunInChildProcess prepares
// the parameters, pipes, arguments and environment before the fork, then reads output, errors and
// progress in one poll loop until the pipes close or a kill has had its time. It fills a TChildEnd
// with the texts and the exit status. OutcomeOf then derives state, reason and counts from that
// record alone, without touching the process.
extern char** environ;

namespace {

constexpr size_t kMaxOutput = 1 << 20;
// Bounds how long a stop or a passed deadline can go unnoticed while the pipes are silent.
constexpr int kPollMs = 100;
constexpr int kProgressFd = 3; // the child's descriptor for its progress reports
// After the kill, how long descendants that kept the pipes open may hold up the end.
constexpr auto kDrainAfterKill = std::chrono::seconds(2);

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + SysErrorMessage(errno));
}

std::pair<TFd, TFd> MakePipe() {
    int fds[2];
    // Close-on-exec keeps these ends out of other programs the server starts; a stray write end
    // elsewhere would hold back the end of the pipe.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw SystemError("pipe");
    return {TFd(fds[0]), TFd(fds[1])};
}

// The parameters in an anonymous file, read by the child as its standard input.
TFd ParamsFile(const std::string& json) {
    TFd fd(memfd_create("vantrel-params", MFD_CLOEXEC));
    if (fd.Get() < 0)
        throw SystemError("memfd_create");
    // write may take only part of the text, so the loop goes on from where it stopped.
    for (size_t done = 0; done < json.size();) {
        ssize_t written = ::write(fd.Get(), json.data() + done, json.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw SystemError("write");
        done += static_cast<size_t>(written);
    }
    return fd;
}

// The server's environment with the progress descriptor set.
std::vector<std::string> ChildEnvironment() {
    // The "=" keeps variables whose names merely begin the same. An inherited entry is dropped so
    // that the child finds just one.
    const std::string prefix = std::string(kProgressFdVariable) + "=";
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
            env.emplace_back(*entry);
    env.push_back(prefix + std::to_string(kProgressFd));
    return env;
}

// The pointers borrow the strings, so the vector must stay unchanged until the child has called
// execve. The closing null marks the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(pid_t parent, const int (&sources)[4], char* const* argv,
                            char* const* envp) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(127);
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
    // Setting a handler of a valid signal cannot fail.
    (void)signal(SIGPIPE, SIG_DFL);
    // Out of the way of the targets first, so that no dup2 overwrites a source.
    int moved[4];
    for (int i = 0; i < 4; ++i)
        moved[i] = fcntl(sources[i], F_DUPFD, 10);
    for (int i = 0; i < 4; ++i)
        if (moved[i] < 0 || dup2(moved[i], i) != i)
            _exit(127);
    close_range(4, ~0U, 0);
    execve(argv[0], argv, envp);
    _exit(127);
}

// Splits the progress pipe's bytes into report lines.
class TProgressReader {
public:
    TProgressReader(const std::function<void(const TRunProgress&)>& onProgress,
                    std::optional<TReportedLogPage>& logPage)
        : onProgress_(onProgress), logPage_(logPage) {}

    // A read may end in the middle of a line, so the rest waits in pending_ until its line end
    // arrives.
    void Add(std::string_view bytes) {
        pending_.append(bytes);
        for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            Report(std::string_view(pending_).substr(0, end));
            pending_.erase(0, end + 1);
        }
        // An unfinished line over 1 MiB is dropped, so that a child that writes no line ends
        // cannot fill the memory.
        if (pending_.size() > kMaxOutput)
            pending_.clear();
    }

private:
    void Report(std::string_view line) {
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            size_t tab = line.find('\t', start);
            fields.emplace_back(line.substr(start, tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        if (fields.size() == 3 && fields[0] == kLogPageReport)
            logPage_ = TReportedLogPage{fields[1], fields[2]};
        if (fields.size() != 4)
            return;
        try {
            onProgress_({fields[0], fields[1], std::stoi(fields[2]), std::stoi(fields[3])});
        } catch (const std::logic_error&) {
            // A malformed line from the child is no progress; the run goes on.
        }
    }

    const std::function<void(const TRunProgress&)>& onProgress_;
    std::optional<TReportedLogPage>& logPage_;
    std::string pending_;
};

struct TStream {
    TFd Fd;
    std::string* Text = nullptr; // nullptr: the progress pipe
};

} // namespace

namespace {

// A started `vantrel run` child: its process and the server's ends of its output, error and
// progress pipes.
struct TStartedChild {
    pid_t Pid;
    TFd Out;
    TFd Err;
    TFd Progress;
};

// Forks and executes the child; the child's ends of its descriptors close here in the server.
TStartedChild StartChild(const TChildRequest& request) {
    TFd params = ParamsFile(request.ParamsJson);
    auto [outRead, outWrite] = MakePipe();
    auto [errRead, errWrite] = MakePipe();
    auto [progressRead, progressWrite] = MakePipe();
    std::vector<std::string> args = {request.VantrelPath, "run", request.LibraryPath, "/dev/stdin"};
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const int sources[4] = {params.Get(), outWrite.Get(), errWrite.Get(), progressWrite.Get()};
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw SystemError("fork");
    if (pid == 0)
        ExecChild(parent, sources, argv.data(), envp.data());
    return {pid, std::move(outRead), std::move(errRead), std::move(progressRead)};
}

// Reads what the stream holds into its text or the progress reader; false once it is closed.
bool ReadStream(TStream& stream, TProgressReader& progress) {
    char buffer[8192];
    const ssize_t got = ::read(stream.Fd.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
        return true;
    if (got <= 0) {
        stream.Fd.Reset(-1);
        return false;
    }
    if (stream.Text == nullptr)
        progress.Add(std::string_view(buffer, static_cast<size_t>(got)));
    else if (stream.Text->size() < kMaxOutput)
        stream.Text->append(buffer, static_cast<size_t>(got));
    return true;
}

// Reads the child's streams until all are closed. When stop is set or the deadline passes, the
// child is killed, and its descendants get kDrainAfterKill to let go of the pipes.
void ReadUntilClosed(pid_t pid, const TChildRequest& request, const std::atomic<bool>& stop,
                     TStream (&streams)[3], TProgressReader& progress, TChildEnd& end) {
    std::optional<std::chrono::steady_clock::time_point> killedAt;
    for (int open = 3; open > 0;) {
        const auto now = std::chrono::steady_clock::now();
        if (!killedAt && (stop || (request.Deadline && now >= *request.Deadline))) {
            end.Stopped = stop;
            end.TimedOut = !stop;
            ::kill(pid, SIGKILL);
            killedAt = now;
        }
        if (killedAt && now - *killedAt > kDrainAfterKill)
            break;
        pollfd fds[3];
        for (int i = 0; i < 3; ++i)
            fds[i] = {streams[i].Fd.Get(), POLLIN, 0};
        if (poll(fds, 3, kPollMs) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 3; ++i)
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 &&
                !ReadStream(streams[i], progress))
                --open;
    }
}

void WaitForExit(pid_t pid, TChildEnd& end) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        end.ExitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.Signal = WTERMSIG(status);
}

} // namespace

TChildEnd RunInChildProcess(const TChildRequest& request, const std::atomic<bool>& stop,
                            const std::function<void(const TRunProgress&)>& onProgress) {
    TStartedChild child = StartChild(request);
    TChildEnd end;
    TStream streams[3] = {{std::move(child.Out), &end.Out},
                          {std::move(child.Err), &end.Err},
                          {std::move(child.Progress), nullptr}};
    TProgressReader progress(onProgress, end.LogPage);
    ReadUntilClosed(child.Pid, request, stop, streams, progress, end);
    WaitForExit(child.Pid, end);
    return end;
}

namespace {

// The value after "label: " on its line of the child's output, to the end of the output for
// the last label (a result message may hold line ends).
std::optional<std::string> OutputValue(const std::string& out, const std::string& label,
                                       bool toTheEnd) {
    const std::string start = label + ": ";
    size_t pos = out.rfind("\n" + start);
    // A label opening the output is taken first, otherwise the last one that starts a line. In
    // "x", line end, "ResultCode: 7" the search finds the line end at 1, so the label starts at 2
    // and the value at 14.
    pos = out.compare(0, start.size(), start) == 0 ? 0 : (pos == std::string::npos ? pos : pos + 1);
    if (pos == std::string::npos)
        return std::nullopt;
    pos += start.size();
    size_t end = toTheEnd ? out.size() : out.find('\n', pos);
    std::string value = out.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    return value;
}

// Adds up the first group of each match: "Commits: 3 Records" and "Commits: 4 Records" give 7. The
// patterns admit at most 18 digits, which fit std::stoll.
int64_t SumOfCounts(const std::string& text, const std::regex& pattern) {
    int64_t sum = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), last; it != last; ++it)
        sum += std::stoll((*it)[1].str());
    return sum;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

} // namespace

TRunOutcome OutcomeOf(const TChildEnd& end, std::chrono::seconds runTimeout) {
    TRunOutcome outcome;
    outcome.ResultCode = OutputValue(end.Out, "ResultCode", false);
    outcome.ResultMessage = OutputValue(end.Out, "ResultMessage", true);
    if (outcome.ResultMessage) {
        static const std::regex commits("Commits: ([0-9]{1,18}) Records");
        static const std::regex rollbacks("RollBacks: ([0-9]{1,18}) Records");
        outcome.Commits = SumOfCounts(*outcome.ResultMessage, commits);
        outcome.Rollbacks = SumOfCounts(*outcome.ResultMessage, rollbacks);
    }
    outcome.ExitStatus = end.ExitCode ? *end.ExitCode : 128 + end.Signal;
    if (end.Stopped) {
        outcome.State = TRunState::Cancelled;
        outcome.Reason = "cancelled while it ran";
    } else if (end.TimedOut) {
        outcome.State = TRunState::Failed;
        outcome.Reason =
            "the run exceeded its time limit of " + std::to_string(runTimeout.count()) + " s";
    } else if (end.ExitCode == 0) {
        outcome.State = TRunState::Succeeded;
    } else if (!end.ExitCode) {
        const char* name = sigabbrev_np(end.Signal);
        outcome.State = TRunState::Failed;
        outcome.Reason = "the run's process was ended by signal " + std::to_string(end.Signal) +
                         (name ? std::string(" (SIG") + name + ")" : std::string());
    } else {
        // The job's exception, or why its library could not be used, as `vantrel run` says it.
        const std::string err = Trimmed(end.Err);
        outcome.State = TRunState::Failed;
        outcome.Reason =
            err.empty() ? "the run's process exited with status " + std::to_string(*end.ExitCode)
                        : err;
    }
    return outcome;
}
