// TProgressLine: one progress line on a terminal (a text, a bar and the count), redrawn in place.
#include "lib/ProgressLine.h"

#include <algorithm>
#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
constexpr int kDefaultColumns = 80;
constexpr int kMaxBarWidth = 30;
// Carriage return, the line, and erasing what an earlier, longer line left to its right.
constexpr std::string_view kLineStart = "\r";
constexpr std::string_view kEraseToEnd = "\x1b[K";

int TerminalColumns(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return kDefaultColumns;
    return size.ws_col;
}

// Length in bytes of the UTF-8 sequence that starts with lead.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return lead >= 0xC0 ? 2 : 1;
}

// Wide (two-column) characters of East Asian scripts; every other character takes one column.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

char32_t DecodeAt(std::string_view text, size_t pos, size_t length) {
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(text[pos]) & kLeadMask[length];
    for (size_t i = 1; i < length; ++i)
        c = c << 6 | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    return c;
}

// The longest start of text that takes at most columns columns.
std::string_view FitColumns(std::string_view text, int columns) {
    size_t pos = 0;
    int used = 0;
    while (pos < text.size()) {
        size_t length = std::min(SequenceLength(text[pos]), text.size() - pos);
        int width = IsWide(DecodeAt(text, pos, length)) ? 2 : 1;
        if (used + width > columns)
            break;
        used += width;
        pos += length;
    }
    return text.substr(0, pos);
}

} // namespace

std::string FormatProgressLine(std::string_view utf8Text, int minValue, int maxValue, int progress,
                               int columns) {
    const int total = std::max(maxValue - minValue, 0);
    const int position = std::clamp(progress - minValue, 0, total);
    const int percent = total == 0 ? 0 : static_cast<int>(int64_t{position} * 100 / total);
    const std::string count = std::to_string(position) + "/" + std::to_string(total) + " " +
                              std::to_string(percent) + "%";
    const int usable = columns - 1;
    const int barWidth = std::clamp(usable / 3, 0, kMaxBarWidth);
    const int filled = total == 0 ? 0 : static_cast<int>(int64_t{position} * barWidth / total);
    std::string bar = '[' + std::string(filled, '#') + std::string(barWidth - filled, '-') + "]";
    // The text and its blank get what the bar and the count leave.
    const int textColumns = usable - static_cast<int>(bar.size() + 1 + count.size()) - 1;
    std::string line;
    if (textColumns > 0 && !utf8Text.empty())
        line = std::string(FitColumns(utf8Text, textColumns)) + " ";
    return line + bar + " " + count;
}

TProgressLine::TProgressLine(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}

TProgressLine::~TProgressLine() {
    if (drawn_)
        Write(std::string(kLineStart) + std::string(kEraseToEnd));
}

void TProgressLine::Start(std::string utf8Text, int minValue, int maxValue, int progress) {
    text_ = std::move(utf8Text);
    minValue_ = minValue;
    maxValue_ = maxValue;
    progress_ = progress;
    Draw();
}

void TProgressLine::SetProgress(int progress) {
    progress_ = progress;
    if (progress_ >= maxValue_ || std::chrono::steady_clock::now() - lastDrawn_ >= kRedrawInterval)
        Draw();
}

void TProgressLine::Draw() {
    if (!terminal_)
        return;
    std::string line =
        FormatProgressLine(text_, minValue_, maxValue_, progress_, TerminalColumns(fd_));
    Write(std::string(kLineStart) + line + std::string(kEraseToEnd));
    drawn_ = true;
    lastDrawn_ = std::chrono::steady_clock::now();
}

void TProgressLine::Write(std::string_view bytes) const {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // The line only mirrors the progress window: a terminal that takes no more output loses
        // the line and nothing else, and there is nowhere left to report it.
        if (written <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}
