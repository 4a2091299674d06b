// TJobProcess: a command (the vantrel command, mostly) in a child process, optionally with
// standard error on a pseudo-terminal, so that a test can watch a job's progress line, hold it
// and kill it.
#include "tests/support/JobProcess.h"

#include "platform/os/Files.h"
#include "platform/rtl/SysErrorMessage.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

// A job that has not ended by then is taken to hang. Only a guard against a test that would
// never finish: no test measures how long a job takes.
constexpr auto kHangLimit = std::chrono::minutes(5);
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// Columns of the job's terminal: wide enough for the progress line's whole caption.
constexpr unsigned short kTerminalColumns = 200;

constexpr char kStopOutput = 0x13;  // XOFF, the terminal's stop character
constexpr char kStartOutput = 0x11; // XON

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SysErrorMessage(errno));
}

// The command line as execv takes it, ending with a null.
std::vector<char*> Argv(const std::vector<std::string>& commandLine) {
    std::vector<char*> argv;
    for (const std::string& arg : commandLine)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The child's side: its descriptors, then the command. Only calls that are safe after fork.
[[noreturn]] void ExecJob(char* const* argv, const char* inPath, const char* outPath,
                          const char* errPath, int terminalSlave) {
    int in = open(inPath, O_RDONLY);
    int out = open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err =
        terminalSlave >= 0 ? terminalSlave : open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
        _exit(126);
    execv(argv[0], argv);
    _exit(127);
}

// The terminal's line discipline obeys the stop and start characters (IXON).
void AllowFlowControl(int terminal) {
    termios settings{};
    if (tcgetattr(terminal, &settings) != 0)
        Fail("tcgetattr");
    settings.c_iflag |= IXON;
    settings.c_cc[VSTOP] = kStopOutput;
    settings.c_cc[VSTART] = kStartOutput;
    if (tcsetattr(terminal, TCSANOW, &settings) != 0)
        Fail("tcsetattr");
}

// True when the process is in a write(2) to its standard error.
bool IsWritingStandardError(pid_t pid) {
    std::string syscall;
    try {
        syscall = ReadFileBytes("/proc/" + std::to_string(pid) + "/syscall");
    } catch (const std::exception&) {
        return false; // the process is gone
    }
    return syscall.rfind(std::to_string(SYS_write) + " 0x2 ", 0) == 0;
}

} // namespace

TJobProcess::TJobProcess(const std::vector<std::string>& commandLine, TErrorOutput errorOutput,
                         const std::string& input) {
    const std::string inPath = io_.Write("in", input);
    int slave = -1;
    if (errorOutput == TErrorOutput::Terminal) {
        winsize size{};
        size.ws_col = kTerminalColumns;
        size.ws_row = 24;
        if (openpty(&terminal_, &slave, nullptr, nullptr, &size) != 0)
            Fail("openpty");
        AllowFlowControl(slave);
        terminalOpen_ = true;
    }
    std::vector<char*> argv = Argv(commandLine);
    const std::string outPath = io_ / "out";
    const std::string errPath = io_ / "err";
    pid_ = fork();
    if (pid_ < 0)
        Fail("fork");
    if (pid_ == 0) {
        if (terminal_ >= 0)
            close(terminal_);
        ExecJob(argv.data(), inPath.c_str(), outPath.c_str(), errPath.c_str(), slave);
    }
    if (slave >= 0)
        close(slave); // the terminal ends when the job's last descriptor on it closes
}

TJobProcess::~TJobProcess() {
    if (!reaped_) {
        Kill();
        waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0)
        close(terminal_);
}

bool TJobProcess::ReadTerminal(int timeoutMs) {
    if (!terminalOpen_)
        return false;
    pollfd ready{terminal_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0)
        return true;
    char buffer[4096];
    ssize_t n = read(terminal_, buffer, sizeof buffer);
    if (n > 0) {
        terminalOutput_.append(buffer, static_cast<size_t>(n));
        return true;
    }
    if (n < 0 && errno == EINTR)
        return true;
    terminalOpen_ = false; // EIO: the job closed its side
    return false;
}

void TJobProcess::DrainTerminal() {
    size_t before = 0;
    do {
        before = terminalOutput_.size();
    } while (ReadTerminal(0) && terminalOutput_.size() != before);
}

bool TJobProcess::WaitForTerminalText(std::string_view text) {
    const auto deadline = TClock::now() + kHangLimit;
    while (terminalOutput_.find(text) == std::string::npos) {
        if (TClock::now() > deadline || !ReadTerminal(100))
            return false;
    }
    return true;
}

void TJobProcess::WriteTerminalInput(char c) {
    if (write(terminal_, &c, 1) != 1)
        Fail("write to the terminal");
}

void TJobProcess::HoldTerminal() {
    WriteTerminalInput(kStopOutput);
}

void TJobProcess::ReleaseTerminal() {
    WriteTerminalInput(kStartOutput);
}

bool TJobProcess::WaitUntilBlockedOnTerminal() {
    const auto deadline = TClock::now() + kHangLimit;
    while (!IsWritingStandardError(pid_)) {
        if (TClock::now() > deadline || waitpid(pid_, nullptr, WNOHANG) != 0)
            return false;
        // What the job wrote before the hold is still to be read; reading it does not resume it.
        DrainTerminal();
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

bool TJobProcess::HoldAfterTerminalText(std::string_view text) {
    if (!WaitForTerminalText(text))
        return false;
    HoldTerminal();
    return WaitUntilBlockedOnTerminal();
}

void TJobProcess::Kill() {
    kill(pid_, SIGKILL);
}

TJobExit TJobProcess::Wait() {
    TJobExit result;
    const auto deadline = TClock::now() + kHangLimit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (TClock::now() > deadline && !result.Hung) {
            result.Hung = true;
            Kill();
        }
        if (!ReadTerminal(50))
            std::this_thread::sleep_for(kPollInterval);
    }
    reaped_ = true;
    DrainTerminal();
    if (WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.Signal = WTERMSIG(status);
    result.Out = ReadFileBytes(io_ / "out");
    result.Err = terminal_ >= 0 ? terminalOutput_ : ReadFileBytes(io_ / "err");
    return result;
}

TJobExit RunJob(const std::vector<std::string>& commandLine, const std::string& input) {
    return TJobProcess(commandLine, TJobProcess::TErrorOutput::File, input).Wait();
}
