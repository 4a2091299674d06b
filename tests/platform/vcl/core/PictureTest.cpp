// Pictures: a small form with a label, a gauge at 40%, a bevel and a panel with a Chinese
// caption, drawn into a PNG file under the build tree.
#include "platform/os/Files.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/ControlPicture.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

int CountPixels(const TBitmap& picture, const TRect& rect,
                const std::function<bool(TColor)>& matches) {
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            count += matches(picture.Pixel(x, y)) ? 1 : 0;
    return count;
}

template <class T>
T* Place(TForm& form, int left, int top, int width, int height) {
    T* control = new T(&form);
    control->SetParent(&form);
    control->SetBounds(left, top, width, height);
    return control;
}

} // namespace

TEST(PictureTest, AFormIsDrawnWithItsControls) {
    TForm form(nullptr);
    form.SetBorderStyle(bsSingle);
    form.SetBorderIcons({biSystemMenu});
    form.SetCaption(Ansi("批处理进度显示"));
    form.SetClientWidth(400);
    form.SetClientHeight(110);
    form.Font()->SetName(Ansi("宋体"));
    form.Font()->SetHeight(-13);
    Place<TBevel>(form, 12, 12, 376, 43);
    auto* label = Place<TLabel>(form, 20, 4, 128, 16);
    label->Font()->SetHeight(-16);
    label->SetCaption(Ansi("批处理处理进度"));
    auto* gauge = Place<TGauge>(form, 20, 26, 360, 21);
    gauge->SetBackColor(clWindow);
    gauge->SetForeColor(clBlue);
    gauge->Font()->SetColor(clBlue);
    gauge->SetMaxValue(10);
    gauge->SetProgress(4);
    auto* panel = Place<TPanel>(form, 12, 62, 376, 40);
    panel->SetBevelOuter(bvLowered);
    panel->Font()->SetHeight(-16);
    panel->SetCaption(Ansi("区间选择-起始信息"));

    std::string path = std::string(VANTREL_BINARY_DIR) + "/pictures/vcl_core_form.png";
    SaveControlPicture(form, path);
    ASSERT_TRUE(FileExists(path));
    TBitmap picture;
    picture.LoadFromFile(path);
    ASSERT_EQ(picture.Width(), form.Width());
    ASSERT_EQ(picture.Height(), form.Height());

    TPoint client = {3, 3 + 19};
    auto at = [&](int x, int y) { return picture.Pixel(client.X + x, client.Y + y); };
    EXPECT_EQ(at(20 + 30, 26 + 3), clBlue);              // the bar's done part
    EXPECT_EQ(at(20 + 300, 26 + 3), clWhite);            // the part still to do
    EXPECT_EQ(at(200, 90), ColorToRGB(clBtnFace));       // the panel's face
    EXPECT_EQ(at(12, 62 + 20), ColorToRGB(clBtnShadow)); // its lowered bevel
    auto ink = [](TColor color) { return color != ColorToRGB(clBtnFace); };
    EXPECT_GT(CountPixels(picture, Bounds(client.X + 100, client.Y + 66, 200, 32), ink), 100);
    auto white = [](TColor color) { return color == clWhite; };
    EXPECT_GT(CountPixels(picture, Rect(24, 3, 200, 3 + 18), white), 50); // caption text
}
