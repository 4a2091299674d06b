// TProgressLine on a real pseudo-terminal and on a pipe, and the layout of its line.
#include "lib/ProgressLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

TEST(ProgressLineTest, LaysOutTextBarAndCount) {
    struct Case {
        const char* Text;
        int Min, Max, Progress, Columns;
        const char* Expected;
    };
    // 40 columns leave 39: a bar of 13 and what the count and the blanks leave for the text.
    const Case cases[] = {
        {"Job", 0, 10, 5, 40, "Job [######-------] 5/10 50%"},
        {"Job", 0, 10, 10, 40, "Job [#############] 10/10 100%"},
        {"Job", 10, 20, 15, 40, "Job [######-------] 5/10 50%"},
        {"Job", 0, 10, 12, 40, "Job [#############] 10/10 100%"},
        {"Job", 0, 0, 0, 40, "Job [-------------] 0/0 0%"},
        // Chinese characters take two columns; the text is cut to the 15 columns left.
        {"批处理处理进度-[Tolvek47]", 0, 4, 1, 40, "批处理处理进度- [###----------] 1/4 25%"},
        {"批处理", 0, 4, 1, 16, "[#----] 1/4 25%"},
        {"", 0, 4, 2, 40, "[######-------] 2/4 50%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatProgressLine(c.Text, c.Min, c.Max, c.Progress, c.Columns), c.Expected)
            << c.Text << " " << c.Progress << " in " << c.Columns;
}

// A pseudo-terminal of 40 columns: the line is written to its slave side and read back from
// its master side.
class TPseudoTerminal {
public:
    TPseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0)
            throw std::runtime_error("cannot open the pseudo-terminal");
        winsize size{};
        size.ws_col = 40;
        size.ws_row = 10;
        ioctl(slave_, TIOCSWINSZ, &size);
    }
    ~TPseudoTerminal() {
        close(slave_);
        close(master_);
    }
    int Slave() const { return slave_; }
    // Everything written so far.
    std::string ReadAll() const {
        std::string bytes;
        pollfd ready{master_, POLLIN, 0};
        char buffer[256];
        while (poll(&ready, 1, 100) == 1) {
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        return bytes;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

TEST(ProgressLineTest, RedrawsInPlaceAndClearsAtTheEnd) {
    TPseudoTerminal terminal;
    {
        TProgressLine line(terminal.Slave());
        line.Start("Job", 0, 2, 0);
        EXPECT_EQ(terminal.ReadAll(), "\rJob [-------------] 0/2 0%\x1b[K");
        line.SetProgress(2);
        EXPECT_EQ(terminal.ReadAll(), "\rJob [#############] 2/2 100%\x1b[K");
    }
    EXPECT_EQ(terminal.ReadAll(), "\r\x1b[K");
}

TEST(ProgressLineTest, DrawsNothingWithoutATerminal) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    {
        TProgressLine line(pipeEnds[1]);
        line.Start("Job", 0, 2, 0);
        line.SetProgress(2);
    }
    close(pipeEnds[1]);
    char byte;
    EXPECT_EQ(read(pipeEnds[0], &byte, 1), 0);
    close(pipeEnds[0]);
}

} // namespace
