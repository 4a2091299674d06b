// A picture of the canvas's text and drawing, written to the build tree for a person to look at.
#include "platform/vcl/Graphics.h"

#include "platform/os/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The environment variable, read at run time, wins over the path compiled in under the same name.
// The delimiter is added when absent, so "pictures/" can simply be appended.
std::string PicturesDirectory() {
    const char* binary = std::getenv("VANTREL_BINARY_DIR");
    return IncludeTrailingPathDelimiter(binary != nullptr ? binary : VANTREL_BINARY_DIR) +
           "pictures/";
}

// One column of samples: the progress window's texts at its three font heights, an
// accelerator with a focus rectangle, disabled text and a gauge.
void DrawSamples(TCanvas& canvas, int left, TFontQuality quality) {
    canvas.Font()->SetName(Ansi("宋体"));
    canvas.Font()->SetQuality(quality);
    canvas.Font()->SetColor(clWindowText);
    // With a clear brush, text leaves the pixels between its strokes alone. The overlaid texts
    // further down depend on this.
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    int top = 8;
    for (int height : {-11, -13, -16}) {
        canvas.Font()->SetHeight(height);
        canvas.TextOut(left, top, IntToStr(height) + " " + Ansi("批处理进度显示"));
        // The step is measured with the height just set, so taller fonts get taller rows.
        top += canvas.TextHeight("0") + 6;
    }

    canvas.Font()->SetHeight(-12);
    TRect box = Bounds(left, top, 150, 17);
    TRect text = box;
    canvas.DrawText(Ansi("&Range 区间选择"), text, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    // The "&" only marks the accelerator and takes no room, so the width is measured on the text
    // without it. One pixel is added on each side: left - 1 and width + 2.
    TRect focus = Bounds(left - 1, top, canvas.TextWidth(Ansi("Range 区间选择")) + 2, 17);
    canvas.DrawFocusRect(focus);
    top += 22;

    // Disabled text is drawn twice: a highlight copy one pixel right and down, then the grey copy
    // at the true position. The grey must come second, or the highlight would cover parts of it.
    TRect disabled = Bounds(left + 1, top + 1, 150, 17);
    canvas.Font()->SetColor(clBtnHighlight);
    canvas.DrawText(Ansi("用户自定输入方式"), disabled, DT_SINGLELINE | DT_VCENTER);
    OffsetRect(disabled, -1, -1);
    canvas.Font()->SetColor(clGrayText);
    canvas.DrawText(Ansi("用户自定输入方式"), disabled, DT_SINGLELINE | DT_VCENTER);
    top += 22;

    TRect gauge = Bounds(left, top, 200, 21);
    // Filling needs a solid brush again. It goes back to clear before the label, which would
    // otherwise paint a box over the gauge.
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(clWindow);
    canvas.FillRect(gauge);
    canvas.Brush()->SetColor(clBlue);
    // 80 of the 200 pixels, to match the 40% label.
    canvas.FillRect(Bounds(left, top, 80, 21));
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    canvas.Font()->SetHeight(-16);
    canvas.Font()->SetColor(clBlue);
    canvas.DrawText("40%", gauge, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

} // namespace

TEST(PictureTest, WritesTheTextSamplesAsPng) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(460, 160);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect({0, 0, bitmap.Width(), bitmap.Height()});
    DrawSamples(*canvas, 10, TFontQuality::fqAntialiased);
    // The columns start 230 pixels apart and the gauge is 200 wide, so they stay separate; the
    // second one ends at 440 of 460.
    DrawSamples(*canvas, 240, TFontQuality::fqNonAntialiased);

    std::string directory = PicturesDirectory();
    // The directory must exist before saving, since SaveToFile does not make it.
    ASSERT_TRUE(ForceDirectories(directory));
    std::string path = directory + "vcl-graphics-text.png";
    bitmap.SaveToFile(path);
    // Reading the file back proves that what a person will look at is what was drawn, pixel for
    // pixel.
    TBitmap read;
    read.LoadFromFile(path);
    ASSERT_EQ(read.Width(), bitmap.Width());
    for (int y = 0; y < read.Height(); ++y)
        for (int x = 0; x < read.Width(); ++x)
            ASSERT_EQ(read.Pixel(x, y), bitmap.Pixel(x, y));
}
