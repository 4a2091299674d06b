// TProgressReport: the progress window's state as lines on a file descriptor, for a host process.
#include "lib/ProgressReport.h"

#include "platform/rtl/Environment.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sends progress to a host process over a descriptor looked up once, at construction. Start stores
// the texts and range of a pass and writes immediately; SetProgress updates the position and
// writes only after this interval or on completion. Without a usable descriptor the state is still
// kept, but Write returns early.
constexpr auto kReportInterval = std::chrono::milliseconds(100);

int DescriptorFromEnvironment() {
    const char* text = EnvironmentValue(kProgressFdVariable);
    if (text == nullptr || *text == '\0')
        return -1;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    return *end == '\0' && fd >= 0 && fd < 1024 ? static_cast<int>(fd) : -1;
}

std::string Field(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

void WriteLine(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // The report only mirrors the job's state: a host that stopped reading loses it and
        // nothing else.
        if (written <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

} // namespace

std::string FileIdentity(dev_t device, ino_t inode) {
    return std::to_string(device) + ":" + std::to_string(inode);
}

void ReportLogPage(const std::string& utf8Path) {
    const int fd = DescriptorFromEnvironment();
    if (fd < 0)
        return;
    struct stat status {};
    // A page that cannot be looked at is named without a file, which the host refuses.
    const std::string file =
        lstat(utf8Path.c_str(), &status) == 0 ? FileIdentity(status.st_dev, status.st_ino) : "";
    WriteLine(fd, std::string(kLogPageReport) + "\t" + Field(utf8Path) + "\t" + file + "\n");
}

TProgressReport::TProgressReport() : fd_(DescriptorFromEnvironment()) {}

void TProgressReport::Start(const std::string& utf8Caption, const std::string& utf8Label,
                            int minValue, int maxValue, int progress) {
    caption_ = Field(utf8Caption);
    label_ = Field(utf8Label);
    minValue_ = minValue;
    maxValue_ = maxValue;
    progress_ = progress;
    Write();
}

void TProgressReport::SetProgress(int progress) {
    // Compared before progress_ is overwritten, so only the step that reaches the maximum skips
    // the interval.
    const bool completes = progress >= maxValue_ && progress_ < maxValue_;
    progress_ = progress;
    if (completes || std::chrono::steady_clock::now() - lastWritten_ >= kReportInterval)
        Write();
}

void TProgressReport::Write() {
    if (fd_ < 0)
        return;
    lastWritten_ = std::chrono::steady_clock::now();
    const int total = std::max(maxValue_ - minValue_, 0);
    const int position = std::clamp(progress_ - minValue_, 0, total);
    WriteLine(fd_, caption_ + "\t" + label_ + "\t" + std::to_string(position) + "\t" +
                       std::to_string(total) + "\n");
}
