// Message boxes: the replaceable sink and the default one on standard error.
#include "platform/os/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// The tests swap in a recording sink through SetMessageBoxSink, which hands back the sink it
// replaces so that it can be put back later. ShowMessageBox returns whatever the current sink
// returns: 7 from the recording sink, IDOK from the default one.
struct Box {
    AnsiString Text, Caption;
    unsigned Flags;
};

TEST(MessageBox, SinkSeesEveryBoxAndIsRestored) {
    std::vector<Box> boxes;
    TMessageBoxSink previous =
        SetMessageBoxSink([&](const AnsiString& text, const AnsiString& caption, unsigned flags) {
            boxes.push_back(Box{text, caption, flags});
            return 7;
        });
    EXPECT_EQ(ShowMessageBox("first", "Caption", MB_ICONERROR), 7);
    EXPECT_EQ(ShowMessageBox("second"), 7);
    // The sink refers to the local vector, so it is taken out before the first ASSERT, which may
    // leave the test early.
    TMessageBoxSink mine = SetMessageBoxSink(previous);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text, "first");
    EXPECT_EQ(boxes[0].Caption, "Caption");
    EXPECT_EQ(boxes[0].Flags, MB_ICONERROR);
    EXPECT_EQ(boxes[1].Caption, "");
    EXPECT_EQ(boxes[1].Flags, MB_OK);

    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowMessageBox("after restore"), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after restore\n");
    EXPECT_EQ(boxes.size(), 2u);
    ASSERT_TRUE(mine);
}

TEST(MessageBox, DefaultSinkWritesOneLine) {
    SetMessageBoxSink(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowMessageBox("line one\r\nline two", "Batch"), IDOK);
    // The carriage return and the line feed each become a blank, hence two blanks between the
    // lines.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Batch: line one  line two\n");
}

} // namespace
