// Pictures: a small form with a label, a gauge at 40%, a bevel and a panel with a Chinese
// caption, drawn into a PNG file under the build tree.
#include "platform/os/Files.h"
#include "platform/vcl/Bevel.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ControlPicture.h"
#include "platform/vcl/DBNavigator.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/MaskEdit.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/StatusBar.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The tests put controls on a form, draw the form into a bitmap and judge the result by its
// pixels. Place creates a child at given bounds, and CountPixels counts the pixels of a half-open
// rectangle that satisfy a predicate. Flat areas are probed for an exact colour, while text is
// checked by a minimum number of inked pixels, so the checks don't depend on glyph shapes. One
// test reads its picture back from the saved PNG; the other inspects the bitmap in memory and
// saves it as well.
int CountPixels(const TBitmap& picture, const TRect& rect,
                const std::function<bool(TColor)>& matches) {
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            count += matches(picture.Pixel(x, y)) ? 1 : 0;
    return count;
}

// The parent is passed twice: to the constructor as the owner, which frees the control, and to
// SetParent so that the control is drawn inside it. Callers must not delete the returned pointer.
// The bounds are relative to the parent.
template <class T>
T* Place(TWinControl& parent, int left, int top, int width, int height) {
    T* control = new T(&parent);
    control->SetParent(&parent);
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
    // An assertion rather than an expectation, because the load that follows needs the file. The
    // size checks below are assertions too, as the pixel probes rely on the size.
    ASSERT_TRUE(FileExists(path));
    TBitmap picture;
    picture.LoadFromFile(path);
    // The picture covers the whole form with its frame and caption bar, so its width is compared
    // with Width() and not with the client width of 400.
    ASSERT_EQ(picture.Width(), form.Width());
    ASSERT_EQ(picture.Height(), form.Height());

    // Offset of the client area within the picture: a 3 pixel border at the left, and the same
    // border plus a 19 pixel caption bar at the top. Control coordinates need this shift, so
    // at(50, 29) reads picture pixel (53, 51).
    TPoint client = {3, 3 + 19};
    auto at = [&](int x, int y) { return picture.Pixel(client.X + x, client.Y + y); };
    // Progress 4 of 10 over a gauge 360 wide fills about 144 pixels, so offset 30 lies in the
    // filled part and offset 300 well past it.
    EXPECT_EQ(at(20 + 30, 26 + 3), clBlue);              // the bar's done part
    EXPECT_EQ(at(20 + 300, 26 + 3), clWhite);            // the part still to do
    EXPECT_EQ(at(200, 90), ColorToRGB(clBtnFace));       // the panel's face
    // x = 12 is the panel's leftmost column, and 20 rows down is half its height, away from the
    // corners. System colours go through ColorToRGB because the picture holds plain RGB values.
    EXPECT_EQ(at(12, 62 + 20), ColorToRGB(clBtnShadow)); // its lowered bevel
    auto ink = [](TColor color) { return color != ColorToRGB(clBtnFace); };
    // The region starts 4 rows below the panel's top at 62 and ends at 98, before its bottom at
    // 102, so the bevel is left out and what differs from the face is caption ink.
    EXPECT_GT(CountPixels(picture, Bounds(client.X + 100, client.Y + 66, 200, 32), ink), 100);
    auto white = [](TColor color) { return color == clWhite; };
    EXPECT_GT(CountPixels(picture, Rect(24, 3, 200, 3 + 18), white), 50); // caption text
}

// Every standard control paints something of its own where it stands.
TEST(PictureTest, EveryStandardControlPaintsItself) {
    TForm form(nullptr);
    // Without a border the client area starts at the picture's corner, so control coordinates can
    // be used as pixel coordinates with no offset.
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 420, 330);
    form.Font()->SetName(Ansi("宋体"));
    form.Font()->SetHeight(-12);
    auto* edit = Place<TEdit>(form, 8, 8, 120, 21);
    edit->SetText(Ansi("编辑框"));
    auto* mask = Place<TMaskEdit>(form, 136, 8, 100, 21);
    mask->SetEditMask("!99/99/9999;1;_");
    auto* combo = Place<TComboBox>(form, 244, 8, 160, 21);
    combo->Items()->Add(Ansi("甲"));
    combo->SetItemIndex(0);
    auto* group = Place<TGroupBox>(form, 8, 36, 200, 120);
    group->SetCaption(Ansi("区间选择"));
    // The group box is the parent here, so these bounds count from its corner and not from the
    // form's. The loop at the end has to allow for that.
    auto* list = Place<TListView>(*group, 8, 20, 184, 92);
    list->SetViewStyle(vsReport);
    list->SetRowSelect(true);
    // Keeps the selected row highlighted although the list doesn't have the focus.
    list->SetHideSelection(false);
    list->Columns()->Add()->SetCaption(Ansi("编号"));
    list->Columns()->Add()->SetCaption(Ansi("名称"));
    for (const char* code : {"A01", "B02"}) {
        TListItem* item = list->Items()->Add();
        item->SetCaption(code);
        item->SubItems()->Add(Ansi("物料"));
    }
    list->Items()->Item(1)->SetSelected(true);
    auto* memo = Place<TMemo>(form, 216, 36, 188, 56);
    memo->Lines()->Add(Ansi("第一行"));
    memo->Lines()->Add(Ansi("第二行"));
    auto* listBox = Place<TListBox>(form, 216, 100, 188, 56);
    listBox->Items()->Add("one");
    listBox->Items()->Add("two");
    listBox->SetItemIndex(1);
    auto* button = Place<TSpeedButton>(form, 8, 164, 75, 25);
    button->SetCaption("&Open");
    auto* navigator = Place<TDBNavigator>(form, 92, 164, 240, 25);
    auto* bar = Place<TStatusBar>(form, 0, 0, 0, 19); // aligned along the bottom
    bar->Panels()->Add()->SetText(Ansi("就绪"));
    bar->Panels()->Add()->SetText("COMP01");

    TBitmap picture;
    DrawControlPicture(form, picture);
    picture.SaveToFile(std::string(VANTREL_BINARY_DIR) + "/pictures/vcl_core_controls.png");
    auto face = ColorToRGB(clBtnFace);
    for (TControl* control : std::vector<TControl*>{edit, mask, combo, group, list, memo, listBox,
                                                    button, navigator, bar}) {
        // BoundsRect is relative to the parent. For the list inside the group box, (8, 20) shifted
        // by the group's (8, 36) gives (16, 56) on the form. One level of nesting is handled; a
        // deeper control would need the shift repeated.
        TRect area = control->BoundsRect();
        if (control->Parent() != &form)
            OffsetRect(area, control->Parent()->Left(), control->Parent()->Top());
        // The channel sum runs up to 765, so a limit of 200 admits only colours near black. A mid
        // grey of 128 per channel sums to 384 and pure blue to 255; neither counts.
        int dark = CountPixels(picture, area, [](TColor c) {
            return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
        });
        int notFace = CountPixels(picture, area, [&](TColor c) { return c != face; });
        EXPECT_GT(dark, 20) << control->ClassName();
        EXPECT_GT(notFace, 20) << control->ClassName();
    }
}
