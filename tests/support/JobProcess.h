// TJobProcess: a command (the vantrel command, mostly) in a child process, optionally with
// standard error on a pseudo-terminal, so that a test can watch a job's progress line, hold it
// and kill it.
#pragma once

#include "tests/support/TempDir.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// How a job process ended.
struct TJobExit {
    bool Hung = false; // it did not end within the hang limit and was killed
    int ExitCode = -1; // its exit status, when it exited
    int Signal = 0;    // the signal that ended it, when one did
    std::string Out;   // standard output
    std::string Err;   // standard error, or everything it wrote on its terminal
};

class TJobProcess {
public:
    enum class TErrorOutput { File, Terminal };

    // Starts the program commandLine[0] with the arguments after it, input on its standard
    // input; the environment is the test's (the hive of VANTREL_REGISTRY included).
    TJobProcess(const std::vector<std::string>& commandLine, TErrorOutput errorOutput,
                const std::string& input = "");
    // A process still running is killed and reaped.
    ~TJobProcess();
    TJobProcess(const TJobProcess&) = delete;
    TJobProcess& operator=(const TJobProcess&) = delete;

    pid_t Pid() const { return pid_; }

    // Reads the terminal until the job has written text on it; false when the job closed its
    // terminal or the hang limit passed first.
    bool WaitForTerminalText(std::string_view text);
    // Suspends the terminal's output as the stop character (XOFF) does: the job then blocks in
    // its next write to the terminal, which the progress line makes at its next step.
    void HoldTerminal();
    // Resumes the output (XON).
    void ReleaseTerminal();
    // Waits until the job is blocked writing to its held terminal; false when it ended first.
    bool WaitUntilBlockedOnTerminal();
    // The three above in turn: the job is held at its first write to the terminal after text;
    // false when it never wrote text or ended first.
    bool HoldAfterTerminalText(std::string_view text);

    void Kill();
    // Waits for the end (draining the terminal), killing the job when it hangs.
    TJobExit Wait();

private:
    // Reads what the terminal has, waiting up to the given milliseconds; false at its end.
    bool ReadTerminal(int timeoutMs);
    // Reads what the terminal holds now, without waiting.
    void DrainTerminal();
    void WriteTerminalInput(char c);

    TTempDir io_;
    pid_t pid_ = -1;
    int terminal_ = -1; // the master side of the job's terminal
    bool terminalOpen_ = false;
    std::string terminalOutput_;
    bool reaped_ = false;
};

// Runs the command to its end with standard error in a file.
TJobExit RunJob(const std::vector<std::string>& commandLine, const std::string& input = "");
