// TProgressLine: one progress line on a terminal (a text, a bar and the count), redrawn in place.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

// Draws on a file descriptor only while it is a terminal; on anything else it does nothing.
// Each drawing rewrites the line after a carriage return; the line is cleared on destruction.
class TProgressLine {
public:
    explicit TProgressLine(int fd);
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;
    ~TProgressLine();

    // A new pass with its text (UTF-8) and range; drawn at once.
    void Start(std::string utf8Text, int minValue, int maxValue, int progress);
    // Drawn when the last drawing is a while ago (a few drawings a second at most) or the pass
    // is complete.
    void SetProgress(int progress);

private:
    void Draw();
    void Write(std::string_view bytes) const;

    int fd_;
    bool terminal_;
    bool drawn_ = false;
    std::string text_;
    int minValue_ = 0;
    int maxValue_ = 0;
    int progress_ = 0;
    std::chrono::steady_clock::time_point lastDrawn_;
};

// The line for a terminal of that many columns: the text, cut to what fits, a bar and
// "position/total percent%" (position and total counted from minValue). It takes at most
// columns - 1 columns, so that the terminal never wraps it; Chinese characters take two.
std::string FormatProgressLine(std::string_view utf8Text, int minValue, int maxValue, int progress,
                               int columns);
