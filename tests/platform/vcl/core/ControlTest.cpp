// Controls: parent font, colour and hint settings, bounds and client areas, z-order, label
// auto-size, gauge limits, item indexes, memo lines, children freed with their parent.
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Gauge.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/StatusBar.h"

#include <gtest/gtest.h>

// Builds small trees of controls and checks values that depend on one another: settings taken from
// a parent, sizes that follow frames, captions and alignment, and positions clamped to a range or
// tied to a list. Owner and parent are separate links: the constructor argument decides who owns a
// control, while SetParent decides where it sits and whose settings it follows. Forms are local
// objects that own the controls made with new, so leaving the test frees them. The gauge, combo
// box and memo stand alone, without owner or parent.
TEST(ControlTest, ChildrenFollowTheirParentsSettingsUntilTheyHaveTheirOwn) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* follower = new TEdit(&form);
    follower->SetParent(panel);
    auto* own = new TEdit(&form);
    own->SetParent(panel);
    // Setting a value directly ends the following of the parent for that property; ParentFont
    // turns false below.
    own->Font()->SetName("Own");
    own->SetShowHint(true);
    own->SetCtl3D(false);

    // Changed after the children exist, so the new values must be pushed down, through a panel
    // that has none of its own.
    form.Font()->SetName(Ansi("宋体"));
    form.SetShowHint(true);
    form.SetCtl3D(false);
    EXPECT_EQ(follower->Font()->Name(), Ansi("宋体")); // through the panel
    EXPECT_TRUE(follower->ParentFont());
    EXPECT_TRUE(follower->ShowHint());
    EXPECT_FALSE(follower->Ctl3D());
    EXPECT_EQ(own->Font()->Name(), "Own");
    EXPECT_FALSE(own->ParentFont());

    form.SetShowHint(false);
    EXPECT_FALSE(follower->ShowHint());
    EXPECT_TRUE(own->ShowHint());
    // Following again takes the parent's current font at once, without waiting for its next
    // change.
    own->SetParentFont(true);
    EXPECT_EQ(own->Font()->Name(), Ansi("宋体"));
    panel->SetColor(clAqua);
    auto* label = new TLabel(&form);
    label->SetParent(panel);
    EXPECT_EQ(label->Color(), clAqua);
    EXPECT_NE(follower->Color(), clAqua); // an edit has its own colour from the start
}

TEST(ControlTest, AFormsClientAreaLiesInsideItsFrameAndCaption) {
    struct Case {
        TFormBorderStyle Style;
        int Width;
        int Height;
    };
    // Sizes for a client area of 501 by 65. bsSingle adds 3 on each side and a caption of 19: 501
    // + 6 = 507 and 65 + 6 + 19 = 90. bsSizeable has a frame of 4, and bsToolWindow a frame of 3
    // with a caption of 16.
    const Case cases[] = {
        {bsSingle, 507, 90}, {bsSizeable, 509, 92}, {bsNone, 501, 65}, {bsToolWindow, 507, 87}};
    for (const Case& c : cases) {
        TForm form(nullptr);
        // Set before the client size, because the outer size is worked out from the frame of the
        // current style.
        form.SetBorderStyle(c.Style);
        form.SetClientWidth(501);
        form.SetClientHeight(65);
        EXPECT_EQ(form.Width(), c.Width) << c.Style;
        EXPECT_EQ(form.Height(), c.Height) << c.Style;
    }
    TForm form(nullptr);
    form.SetBorderStyle(bsSingle);
    form.SetBounds(0, 0, 507, 90);
    // Takes effect by the time the form is shown and replaces the 0, 0 given to SetBounds.
    form.SetPosition(poScreenCenter);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(20, 4, 10, 10);
    form.Show();
    EXPECT_EQ(form.Left(), (Screen->Width() - 507) / 2);
    EXPECT_EQ(form.Top(), (Screen->Height() - 90) / 2);
    // Goes from label to screen: the form's edge, 3 for the frame, then the label's own 20. The
    // vertical sum also has 19 for the caption.
    EXPECT_EQ(label->ClientToScreen(Point(0, 0)).X, form.Left() + 3 + 20);
    EXPECT_EQ(label->ClientToScreen(Point(0, 0)).Y, form.Top() + 3 + 19 + 4);
}

TEST(ControlTest, ZOrderKeepsWindowedControlsAboveTheOthers) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    auto* first = new TLabel(&form);
    first->SetParent(&form);
    auto* second = new TLabel(&form);
    second->SetParent(&form);
    // Lists the controls by index, from the back to the front.
    auto order = [&] {
        std::vector<TControl*> controls;
        for (int i = 0; i < form.ControlCount(); ++i)
            controls.push_back(form.Controls(i));
        return controls;
    };
    // The edit was parented first yet comes last, since windowed controls lie above labels.
    EXPECT_EQ(order(), (std::vector<TControl*>{first, second, edit}));
    // Moves the label above the other label but not past the edit.
    first->BringToFront();
    EXPECT_EQ(order(), (std::vector<TControl*>{second, first, edit}));
    first->SendToBack();
    // Has no visible effect: the edit is the sole windowed control and cannot go below the labels.
    edit->SendToBack();
    EXPECT_EQ(order(), (std::vector<TControl*>{first, second, edit}));
}

TEST(ControlTest, AnAutoSizedLabelTakesTheSizeOfItsCaption) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetBounds(100, 10, 5, 5);
    label->SetCaption("Progress");
    int width = label->Canvas()->TextWidth("Progress");
    EXPECT_EQ(label->Width(), width);
    EXPECT_EQ(label->Height(), label->Canvas()->TextHeight("Progress"));
    label->SetCaption("&Progress"); // the accelerator mark takes no room
    EXPECT_EQ(label->Width(), width);
    // From here the right edge is the fixed one, so a shorter caption has to move Left.
    label->SetAlignment(taRightJustify);
    int right = label->Left() + label->Width();
    label->SetCaption("P");
    EXPECT_EQ(label->Left() + label->Width(), right);
    label->SetAutoSize(false);
    // With auto-size off, the longer caption must leave the bounds alone.
    label->SetCaption("Progress and more");
    EXPECT_EQ(label->Left() + label->Width(), right);
}

TEST(ControlTest, AGaugeKeepsItsProgressWithinItsRange) {
    TGauge gauge(nullptr);
    struct Case {
        int Min;
        int Max;
        int Progress;
        int Kept;
        int Percent;
    };
    // Progress is clamped first and the percentage is then measured from Min: 15 in 10..20 is 5 of
    // 10, so 50. The empty range 0..0 gives 0 percent instead of dividing by zero.
    const Case cases[] = {
        {0, 10, 4, 4, 40}, {0, 10, 11, 10, 100}, {0, 10, -1, 0, 0},
        {0, 0, 5, 0, 0},   {10, 20, 15, 15, 50}, {0, 3, 1, 1, 33},
    };
    for (const Case& c : cases) {
        // The gauge is shared by the rows, so it goes back to 0..100 first. Otherwise going from
        // 0..0 to 10..20 would set a minimum of 10 above a maximum of 0, which raises.
        gauge.SetMinValue(0);
        gauge.SetMaxValue(100);
        gauge.SetMinValue(c.Min);
        gauge.SetMaxValue(c.Max);
        gauge.SetProgress(c.Progress);
        EXPECT_EQ(gauge.Progress(), c.Kept);
        EXPECT_EQ(gauge.PercentDone(), c.Percent);
    }
    gauge.SetMinValue(0);
    gauge.SetMaxValue(10);
    gauge.SetProgress(10);
    // Lowering the maximum pulls the progress down from 10 to 5.
    gauge.SetMaxValue(5);
    EXPECT_EQ(gauge.Progress(), 5);
    // Limits may not cross: 6 is above the maximum of 5, and -1 below the minimum of 0.
    EXPECT_THROW(gauge.SetMinValue(6), EInvalidOperation);
    EXPECT_THROW(gauge.SetMaxValue(-1), EInvalidOperation);
}

TEST(ControlTest, AComboBoxKeepsItsSelectionWhileTheItemStays) {
    TComboBox combo(nullptr);
    combo.Items()->SetText("one\r\ntwo\r\nthree\r\n");
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), "two");
    combo.Items()->Add("four");
    EXPECT_EQ(combo.ItemIndex(), 1);
    combo.Items()->SetText(combo.Items()->Text()); // same lines again
    EXPECT_EQ(combo.ItemIndex(), 1);
    // A change of letter case alone makes it a different item, so the selection is dropped.
    combo.Items()->SetString(1, "TWO");
    EXPECT_EQ(combo.ItemIndex(), -1);
    // An index past the end clears the selection and the text; it does not raise.
    combo.SetItemIndex(9);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "");
    combo.SetItemIndex(0);
    combo.Items()->Clear();
    EXPECT_EQ(combo.ItemIndex(), -1);
}

TEST(ControlTest, AMemosTextIsItsLines) {
    TMemo memo(nullptr);
    int changes = 0;
    memo.OnChange = [&](TObject*) { ++changes; };
    memo.Lines()->Add("first");
    memo.Lines()->Add("second");
    // Lines are joined by CR LF, with none after the last.
    EXPECT_EQ(memo.Text(), "first\r\nsecond");
    memo.SetText("a\r\nb\r\nc");
    EXPECT_EQ(memo.Lines()->Count(), 3);
    EXPECT_EQ((*memo.Lines())[2], "c");
    // Two Add calls and one SetText; replacing the whole text counts as one change, however many
    // lines it has.
    EXPECT_EQ(changes, 3);
}

TEST(ControlTest, AlignedControlsShareTheClientArea) {
    TForm form(nullptr);
    // Without a border the client area is the full 300 by 200, which keeps the sums below simple.
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 300, 200);
    auto* bar = new TStatusBar(&form);
    bar->SetParent(&form);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetAlign(alClient);
    // The bar settles at the bottom without SetAlign and is 19 high: 200 - 19 = 181. The panel
    // takes what is left.
    EXPECT_EQ(bar->BoundsRect(), Rect(0, 181, 300, 200));
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 300, 181));
    // Resizing must lay out both again: 100 - 19 = 81.
    form.SetHeight(100);
    EXPECT_EQ(bar->Top(), 81);
    EXPECT_EQ(panel->Height(), 81);
}

TEST(ControlTest, AParentFreesItsChildrenAndTheirOwnerHearsOfIt) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* edit = new TEdit(&form);
    edit->SetParent(panel);
    edit->SetName("Edit1");
    EXPECT_EQ(form.ComponentCount(), 2);
    // The edit goes too, as a child of the panel, although the form owns both. The form must drop
    // both from its list, or it would free them again when the test ends.
    TComponentDeleter()(panel);
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.FindComponent("Edit1"), nullptr);
    EXPECT_EQ(form.ControlCount(), 0);
}
