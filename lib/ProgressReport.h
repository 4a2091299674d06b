// TProgressReport: the progress window's state as lines on a file descriptor, for a host process.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

// The environment variable that names the descriptor. A host that runs a job in a child
// process (the batch server) opens a pipe there and reads one line per report:
//   CAPTION \t LABEL \t POSITION \t MAX \n
// the window caption and the label in UTF-8 (tabs and line ends in them become blanks), the
// gauge's position and maximum counted from its minimum. A job that wrote its log page says so
// with one more line:
//   log-page \t PATH \t FILE \n
// the page's path in UTF-8 and the file at that path when the line was written (FileIdentity),
// so that the host can tell a page that another job put at the same name afterwards (never a
// progress line, which has four fields). Without the variable nothing is written.
inline constexpr char kProgressFdVariable[] = "VANTREL_PROGRESS_FD";
inline constexpr char kLogPageReport[] = "log-page";

// Reports the path of the log page the job wrote to the host, when it asked for reports.
void ReportLogPage(const std::string& utf8Path);
// "DEVICE:INODE", the numbers that tell one file from another.
std::string FileIdentity(dev_t device, ino_t inode);

class TProgressReport {
public:
    TProgressReport();

    // A new pass, reported at once.
    void Start(const std::string& utf8Caption, const std::string& utf8Label, int minValue,
               int maxValue, int progress);
    // Reported when the last report is a while ago (ten a second at most) or the pass completes.
    void SetProgress(int progress);

private:
    void Write();

    int fd_ = -1;
    std::string caption_;
    std::string label_;
    int minValue_ = 0;
    int maxValue_ = 0;
    int progress_ = 0;
    std::chrono::steady_clock::time_point lastWritten_;
};
