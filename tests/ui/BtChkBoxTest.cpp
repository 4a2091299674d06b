// TBitCheckBox: toggling, clicks from mouse, space bar and accelerator, glyph cells, painting,
// built-in pictures and stored forms.
#include "ui/BtChkBox.h"

#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormWriter.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/InterfaceClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the box through its setters, simulated input and rendered pixels. The fixture puts one
// box captioned "&Box" on a new test form for each test, and its OnClick handler counts into
// Clicks, so a test can tell a change of state from a click event. Pixel tests compare a picture
// of the box with geometry worked out in the test, and the stored-form test writes the box as text
// and reads it into a second one. Many expected numbers rest on the default size of 97 by 17 and
// the built-in picture of 19 by 14.
class BitCheckBoxTest : public testing::Test {
protected:
    BitCheckBoxTest() {
        Box = Window.Add<TBitCheckBox>();
        Box->SetName("Box");
        Box->SetCaption("&Box");
        // The pixel tests take white to be the bare background of the box.
        Box->SetColor(clWhite);
        Box->OnClick = [this](TObject*) { ++Clicks; };
    }

    // The caption's rectangle as the box lays it out for a glyph cell of that width.
    TRect ExpectedCaptionRect(int cellWidth, bool leftJustified) {
        TCanvas canvas;
        canvas.Font()->Assign(*Box->Font());
        // A caption right of the glyph starts 4 pixels after the cell, so the 19-pixel built-in
        // cell gives 23.
        int left = leftJustified ? 1 : cellWidth + 4;
        // With a client height of 17 and text 12 high this is 5 / 2 - 2 = 0. Taller text makes it
        // negative, and the intersection below cuts the rectangle back to the client area.
        int top = (Box->ClientHeight() - canvas.TextHeight(Box->Caption())) / 2 - 2;
        // The "&" marks the accelerator and is not drawn as a character, so its width comes off
        // the measured caption.
        TRect rect =
            Rect(left, top, left + canvas.TextWidth(Box->Caption()) - canvas.TextWidth("&"),
                 top + canvas.TextHeight(Box->Caption()) + 3);
        TRect clipped;
        IntersectRect(clipped, rect, Box->ClientRect());
        return clipped;
    }

    TTestForm Window;
    TBitCheckBox* Box = nullptr;
    int Clicks = 0;
};

TEST_F(BitCheckBoxTest, NewBoxHasItsSizeAndDefaults) {
    EXPECT_EQ(Box->Width(), 97);
    EXPECT_EQ(Box->Height(), 17);
    EXPECT_TRUE(Box->TabStop());
    EXPECT_TRUE(Box->ParentCtl3D());
    EXPECT_EQ(Box->State(), cbUnchecked);
    EXPECT_EQ(Box->Alignment(), taRightJustify);
    // Compares the whole set, so an extra style flag fails the test just as a missing one does.
    EXPECT_EQ(Box->ControlStyle, (TControlStyle{csClickEvents, csSetCaption}));
    EXPECT_EQ(Box->CheckedNumGlyphs(), 1);
}

TEST_F(BitCheckBoxTest, ClicksRunThroughTheStates) {
    struct TCase {
        bool AllowGrayed;
        std::vector<TCheckBoxState> States;
    };
    // Each list ends in cbUnchecked, where the case started, so one pass covers the full cycle.
    const TCase cases[] = {
        {true, {cbGrayed, cbChecked, cbUnchecked}},
        {false, {cbChecked, cbUnchecked}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.AllowGrayed);
        Box->SetState(cbUnchecked);
        Box->SetAllowGrayed(c.AllowGrayed);
        std::vector<TCheckBoxState> states;
        for (size_t i = 0; i < c.States.size(); ++i) {
            Box->Click();
            states.push_back(Box->State());
        }
        EXPECT_EQ(states, c.States);
    }
}

TEST_F(BitCheckBoxTest, CheckedFollowsOnlyTheCheckedState) {
    Box->SetState(cbGrayed);
    EXPECT_FALSE(Box->Checked());
    // Checked() is already false for a grayed box, yet the state must still move to unchecked; a
    // setter that returned early on an equal Checked() value would leave it grayed.
    Box->SetChecked(false);
    EXPECT_EQ(Box->State(), cbUnchecked);
    Box->SetChecked(true);
    EXPECT_EQ(Box->State(), cbChecked);
    // Changing the state from code raises no OnClick.
    EXPECT_EQ(Clicks, 0);
}

TEST_F(BitCheckBoxTest, MouseAndSpaceClickButTheAcceleratorOnlyToggles) {
    struct TCase {
        const char* Input;
        std::function<void(TBitCheckBox*)> Send;
        int Clicks;
    };
    // The lower-case b finds the capital in "&Box", so the accelerator ignores case. It changes
    // the state and takes the focus like the other inputs, but OnClick stays silent.
    const TCase cases[] = {
        {"mouse", [](TBitCheckBox* box) { MouseClick(box, 5, 5); }, 1},
        {"space", [](TBitCheckBox* box) { box->Perform(WM_CHAR, ' '); }, 1},
        {"accelerator", [](TBitCheckBox* box) { box->Perform(WM_SYSCHAR, 'b'); }, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Input);
        Clicks = 0;
        Box->SetState(cbUnchecked);
        // Dropping the focus first makes Focused() below prove that this very input took it.
        Window.Form->SetActiveControl(nullptr);
        c.Send(Box);
        EXPECT_EQ(Box->State(), cbChecked);
        EXPECT_EQ(Clicks, c.Clicks);
        EXPECT_TRUE(Box->Focused());
    }
}

TEST_F(BitCheckBoxTest, KeysThatAreNoBlankOrNoAcceleratorLeaveTheBoxAlone) {
    // The handler may rewrite a key before the box acts on it; here the space arrives as x and
    // must not toggle anything.
    Box->OnKeyPress = [](TObject*, char& key) {
        if (key == ' ')
            key = 'x';
    };
    Box->SetFocus();
    Box->Perform(WM_CHAR, ' ');
    Box->Perform(WM_SYSCHAR, 'q');
    // The matching accelerator is tried only now, against a disabled box.
    Box->SetEnabled(false);
    Box->Perform(WM_SYSCHAR, 'b');
    EXPECT_EQ(Box->State(), cbUnchecked);
    EXPECT_EQ(Clicks, 0);
}

TEST_F(BitCheckBoxTest, CellCountComesFromTheBitmapSize) {
    struct TCase {
        int Width;
        int Height;
        int NumGlyphsBefore;
        int NumGlyphsAfter;
    };
    // 26 / 13 gives two cells, and 39 / 13 = 3 is held at two. 19 is no multiple of 14, so the
    // earlier count of 2 stays, and it also stays for height 0, which cannot serve as a divisor.
    const TCase cases[] = {{26, 13, 1, 2}, {39, 13, 1, 2}, {19, 14, 2, 2}, {10, 0, 2, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
        Box->SetCheckedNumGlyphs(c.NumGlyphsBefore);
        TBitmap glyph;
        glyph.SetSize(c.Width, c.Height);
        Box->SetCheckedGlyph(&glyph);
        EXPECT_EQ(Box->CheckedNumGlyphs(), c.NumGlyphsAfter);
        EXPECT_EQ(Box->CheckedGlyph()->Width(), c.Width);
    }
    // Counts set directly are held between 1 and 2: 0 becomes 1 and 5 becomes 2.
    Box->SetGrayedNumGlyphs(0);
    EXPECT_EQ(Box->GrayedNumGlyphs(), 1);
    Box->SetGrayedNumGlyphs(5);
    EXPECT_EQ(Box->GrayedNumGlyphs(), 2);
}

TEST_F(BitCheckBoxTest, NullGlyphBringsBackTheBuiltInPicture) {
    TBitmap builtIn;
    builtIn.LoadFromResourceName("GRAYED");
    TBitmap other;
    other.SetSize(4, 4);
    // The 4 by 4 picture goes in first, so the 19 by 14 size found afterwards can only come from
    // the null assignment.
    Box->SetGrayedGlyph(&other);
    Box->SetGrayedGlyph(nullptr);
    // The sizes are asserted before the loop, which would otherwise read pixels outside a smaller
    // picture.
    ASSERT_EQ(Box->GrayedGlyph()->Width(), 19);
    ASSERT_EQ(Box->GrayedGlyph()->Height(), 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 19; ++x)
            ASSERT_EQ(Box->GrayedGlyph()->Pixel(x, y), builtIn.Pixel(x, y)) << x << "," << y;
}

TEST_F(BitCheckBoxTest, BuiltInPicturesAreRaisedBoxesOnOlive) {
    struct TCase {
        const char* Name;
        bool HasMark;
    };
    const TCase cases[] = {{"CHECKED", true}, {"GRAYED", true}, {"UNCHECKED", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap picture;
        picture.LoadFromResourceName(c.Name);
        EXPECT_EQ(picture.Width(), 19);
        EXPECT_EQ(picture.Height(), 14);
        EXPECT_EQ(picture.PixelFormat(), TPixelFormat::pf4bit);
        EXPECT_EQ(picture.TransparentColor(), clOlive);
        // The box is the 13-pixel square at the left, with 12 as its last column and row. White
        // top and left edges against gray right and bottom ones give the raised look.
        EXPECT_EQ(picture.Pixel(0, 0), clWhite);
        EXPECT_EQ(picture.Pixel(0, 6), clWhite);
        EXPECT_EQ(picture.Pixel(6, 0), clWhite);
        EXPECT_EQ(picture.Pixel(12, 6), clGray);
        EXPECT_EQ(picture.Pixel(6, 12), clGray);
        EXPECT_EQ(picture.Pixel(1, 1), clSilver);
        EXPECT_FALSE(HasColorIn(picture, Rect(13, 0, 19, 14), clWhite));
        // Blue is the colour of the mark, looked for inside the edges only.
        EXPECT_EQ(HasColorIn(picture, Rect(1, 1, 12, 12), clBlue), c.HasMark);
    }
}

// Two cells on olive: a red square in the first, a blue one in the second (the disabled look).
TEST_F(BitCheckBoxTest, GlyphSitsByAlignmentAndShowsItsSecondCellWhenDisabled) {
    TBitmap glyph;
    // Two cells of 13 by 13; each coloured square below leaves a one-pixel olive margin in its
    // cell.
    glyph.SetSize(26, 13);
    TCanvas& canvas = *glyph.Canvas();
    canvas.Brush()->SetColor(clOlive);
    canvas.FillRect(Rect(0, 0, 26, 13));
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(1, 1, 12, 12));
    canvas.Brush()->SetColor(clBlue);
    canvas.FillRect(Rect(14, 1, 25, 12));
    // The box is unchecked throughout, so this is the picture it paints.
    Box->SetUncheckedGlyph(&glyph);
    struct TCase {
        TLeftRight Alignment;
        bool Enabled;
        int GlyphLeft;
        TColor Cell;
    };
    const TCase cases[] = {
        {taRightJustify, true, 0, clRed},
        {taRightJustify, false, 0, clBlue},
        {taLeftJustify, true, 97 - 13, clRed},
        {taLeftJustify, false, 97 - 13, clBlue},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Alignment) + (c.Enabled ? " enabled" : " disabled"));
        Box->SetAlignment(c.Alignment);
        Box->SetEnabled(c.Enabled);
        auto picture = Picture(Box);
        // The cell is centred in the box height: (17 - 13) / 2 = 2.
        int top = (17 - 13) / 2;
        // The square covers offsets 1 to 11 of its cell, so these two points are opposite corners.
        // Offset 12 falls in the olive margin, which is transparent and must show the white box.
        EXPECT_EQ(picture->Pixel(c.GlyphLeft + 1, top + 1), c.Cell);
        EXPECT_EQ(picture->Pixel(c.GlyphLeft + 11, top + 11), c.Cell);
        EXPECT_EQ(picture->Pixel(c.GlyphLeft + 12, top + 11), clWhite);
        EXPECT_EQ(picture->Pixel(c.GlyphLeft + 1, top + 12), clWhite);
        // The rectangle excludes its bottom edge, so it covers rows 0 to 2, all above the square
        // that starts in row 3.
        EXPECT_FALSE(HasColorIn(*picture, Rect(0, 0, 97, top + 1), c.Cell));
    }
}

TEST_F(BitCheckBoxTest, CaptionStandsBesideTheGlyph) {
    Box->Font()->SetColor(clBlack);
    struct TCase {
        TLeftRight Alignment;
        int TextLeft;
    };
    for (const TCase& c : {TCase{taRightJustify, 23}, TCase{taLeftJustify, 1}}) {
        SCOPED_TRACE(c.Alignment);
        Box->SetAlignment(c.Alignment);
        auto picture = Picture(Box);
        TRect text = ExpectedCaptionRect(19, c.Alignment == taLeftJustify);
        EXPECT_EQ(text.Left, c.TextLeft);
        EXPECT_TRUE(HasColorIn(*picture, text, clBlack));
        // The strip before the text must stay free of black: columns 19 to 22 when the glyph is on
        // the left, column 0 when it is on the right.
        TRect beforeText = Rect(c.Alignment == taLeftJustify ? 0 : 19, 0, text.Left, 17);
        EXPECT_FALSE(HasColorIn(*picture, beforeText, clBlack));
    }
}

// The focus rectangle frames the caption, grown by a pixel where it fits inside the box.
TEST_F(BitCheckBoxTest, FocusRectangleFramesTheCaption) {
    auto unfocused = Picture(Box);
    Box->SetFocus();
    auto focused = Picture(Box);
    TRect frame = ExpectedCaptionRect(19, false);
    // Left moves from 23 to 22. Top and Bottom move only while there is room, because the clipped
    // caption rectangle may already touch the edge of the box.
    if (frame.Left > 0)
        --frame.Left;
    if (frame.Top > 0)
        --frame.Top;
    if (frame.Bottom < Box->Height())
        ++frame.Bottom;
    ++frame.Right;
    bool onLeft = false;
    bool onRight = false;
    for (int y = 0; y < Box->Height(); ++y)
        for (int x = 0; x < Box->Width(); ++x) {
            // Pixels that differ between the pictures belong to the focus rectangle. It is dotted,
            // so an unchanged pixel on the frame is no failure.
            if (focused->Pixel(x, y) == unfocused->Pixel(x, y))
                continue;
            bool onFrame =
                ((x == frame.Left || x == frame.Right - 1) && y >= frame.Top && y < frame.Bottom) ||
                ((y == frame.Top || y == frame.Bottom - 1) && x >= frame.Left && x < frame.Right);
            ASSERT_TRUE(onFrame) << x << "," << y;
            onLeft |= x == frame.Left;
            onRight |= x == frame.Right - 1;
        }
    // Without these two checks a box that drew no focus rectangle would pass, since the loop would
    // find no difference.
    EXPECT_TRUE(onLeft);
    EXPECT_TRUE(onRight);
}

TEST_F(BitCheckBoxTest, StoredFormsKeepTheSettingsButNeverTheGlyphs) {
    RegisterInterfaceClasses();
    // A box with default settings writes none of these names. The search is for substrings, so
    // "Glyph" covers the three picture properties as well.
    AnsiString plain = WriteComponentText(Box);
    for (const char* name :
         {"Alignment", "AllowGrayed", "Checked", "State", "NumGlyphs", "TabStop", "Glyph"})
        EXPECT_EQ(plain.find(name), AnsiString::npos) << name;

    Box->SetAllowGrayed(true);
    Box->SetState(cbGrayed);
    Box->SetAlignment(taLeftJustify);
    TBitmap twoCells;
    // 28 / 14 sets the count to 2, a value that differs from the default and is therefore stored.
    twoCells.SetSize(28, 14);
    Box->SetCheckedGlyph(&twoCells);
    Box->SetTabStop(false);
    AnsiString text = WriteComponentText(Box);
    // The blank and equals sign keep "CheckedNumGlyphs = 2" from matching, which belongs in the
    // text.
    EXPECT_EQ(text.find("Glyph ="), AnsiString::npos);

    TTestForm other;
    auto* copy = other.Add<TBitCheckBox>();
    ReadComponentText(text, copy);
    EXPECT_TRUE(copy->AllowGrayed());
    EXPECT_EQ(copy->State(), cbGrayed);
    EXPECT_EQ(copy->Alignment(), taLeftJustify);
    // The count travels with the text but the picture does not, so the copy has two cells set and
    // still shows its own 19-pixel picture, not the 28-pixel one.
    EXPECT_EQ(copy->CheckedNumGlyphs(), 2);
    EXPECT_EQ(copy->CheckedGlyph()->Width(), 19);
    EXPECT_FALSE(copy->TabStop());
}

} // namespace
