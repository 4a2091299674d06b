// Pictures of the progress window in GB2312 and in Big5, kept for a person to look at.
#include "lib/StatusForm.h"
#include "platform/vcl/ControlPicture.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Label.h"
#include "tests/lib/conversion/ConversionInstallation.h"

#include <gtest/gtest.h>

namespace {

// Dark pixels where the label stands: its text was drawn with glyphs, not left blank.
int InkInside(const TBitmap& picture, const TRect& area) {
    // Right and Bottom are exclusive, so an empty area gives 0.
    int ink = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            TColor pixel = picture.Pixel(x, y);
            // The three channels are summed: a grey of 60 each gives 180 and counts, one of 70
            // gives 210 and does not, nor does pure blue with 255.
            if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200)
                ++ink;
        }
    return ink;
}

TEST(StatusFormPictureTest, DrawsTheWindowInBothCodePages) {
    struct Case {
        const char* UICodePage;
        const char* FileName;
        std::string Label;
    };
    const Case cases[] = {
        {"936", "progress-gb2312.png", GB("批处理处理进度-[Tolvek47 计划汇总]")},
        {"950", "progress-big5.png", Big5("批處理處理進度-[Tolvek47 計劃彙總]")},
    };
    for (const Case& c : cases) {
        TConversionInstallation installation(c.UICodePage);
        TComponentPtr<TfrmStatus> window(CreateComponent<TfrmStatus>(nullptr));
        window->ShowProgress("B", GB("Tolvek47 计划汇总"), 10, 0);
        // Four steps of ten leave the gauge partly filled in the picture.
        for (int i = 0; i < 4; ++i)
            window->StepProgress();
        EXPECT_EQ(window->Label1->Caption(), c.Label) << c.UICodePage;

        TBitmap picture;
        DrawControlPicture(*window, picture);
        // Turns the label's client position into one inside the picture, which starts at the
        // window's corner. With the window at 100, its client area at 104 and the label at 20, X
        // is 104 + 20 - 100 = 24.
        TPoint labelAt = window->ClientOrigin();
        labelAt.X += window->Label1->Left() - window->Left();
        labelAt.Y += window->Label1->Top() - window->Top();
        EXPECT_GT(InkInside(picture, Bounds(labelAt.X, labelAt.Y, window->Label1->Width(),
                                            window->Label1->Height())),
                  100)
            << c.UICodePage;
        // The expectations above do not end the test, so the picture is written even when one of
        // them fails.
        SaveControlPicture(*window, std::string(VANTREL_BINARY_DIR) + "/pictures/" + c.FileName);
        window.reset();
    }
}

} // namespace
