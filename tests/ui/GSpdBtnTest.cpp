// TGSpeedButton and the glyph libraries: pictures by number, cell counts, failures reported in
// a message box, the real library's pictures and a library that cannot be found.
#include "ui/GSpdBtn.h"

#include "platform/vcl/FormWriter.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/GlyphLibrary.h"
#include "ui/InterfaceClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives speed buttons picture numbers and checks what each number leaves behind: a picture with
// its cell count, or the number itself as the caption. A test picks its library by creating a test
// or missing library object before the buttons; without one, the real library answers. Failures to
// read a picture show up as this text in Boxes.Texts, while a number that simply has no picture is
// reported by the caption alone.
constexpr const char* kReadError = "读取 BMP 发生错误";

class GlyphButtonTest : public testing::Test {
protected:
    TTestForm Window;
    TMessageBoxRecorder Boxes;
};

TEST_F(GlyphButtonTest, NumberGivesPictureCellsOrShowsItself) {
    TTestGlyphLibrary library;
    struct TCase {
        int Index;
        const char* Caption;
        int Width; // 0: no picture
        int NumGlyphs;
        bool Message;
    };
    // Each button holds picture 1 before it gets the number under test. For 3, 5 and -1 the width
    // of 46 is that earlier picture, kept while the caption shows the number. 0 and 6 remove the
    // picture but keep its count of 2. For 4 a message appears although the picture has changed to
    // one 10 wide.
    const TCase cases[] = {
        {1, "", 46, 2, false}, {2, "", 23, 1, false},    {3, "3", 46, 2, false},
        {4, "4", 10, 2, true}, {5, "5", 46, 2, true},    {0, "0", 0, 2, false},
        {6, "6", 0, 2, false}, {-1, "-1", 46, 2, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Index);
        // The recorder collects over the whole test, so it is emptied for each case.
        Boxes.Texts.clear();
        auto* button = Window.Add<TGSpeedButton>();
        button->SetGlyphIndex(1);
        button->SetGlyphIndex(c.Index);
        EXPECT_EQ(button->GlyphIndex(), c.Index);
        EXPECT_EQ(button->Caption(), c.Caption);
        EXPECT_EQ(button->Glyph()->Width(), c.Width);
        EXPECT_EQ(button->NumGlyphs(), c.NumGlyphs);
        EXPECT_EQ(Boxes.Texts,
                  c.Message ? std::vector<std::string>{kReadError} : std::vector<std::string>{});
    }
}

TEST_F(GlyphButtonTest, SameNumberAsksTheLibraryNothing) {
    TTestGlyphLibrary library;
    auto* button = Window.Add<TGSpeedButton>();
    button->SetGlyphIndex(2);
    // Taken after the first assignment, so only loads caused by the later ones are counted.
    int calls = library.LoadBmpCalls();
    button->SetGlyphIndex(2);
    EXPECT_EQ(library.LoadBmpCalls(), calls);
    button->SetGlyphIndex(1);
    EXPECT_EQ(library.LoadBmpCalls(), calls + 1);
}

// The real library is found beside the test program.
TEST_F(GlyphButtonTest, RealLibraryHasTheSuitePictures) {
    ASSERT_TRUE(TGlyphLibrary::Current().Loaded());
    EXPECT_EQ(TGlyphLibrary::Current().GetMaxBmpID(), 47);
    struct TCase {
        int Index;
        int NumGlyphs;
    };
    for (const TCase& c : {TCase{4, 2}, TCase{8, 1}, TCase{47, 1}}) {
        SCOPED_TRACE(c.Index);
        auto* button = Window.Add<TGSpeedButton>();
        button->SetGlyphIndex(c.Index);
        const TBitmap& glyph = *button->Glyph();
        EXPECT_EQ(button->Caption(), "");
        EXPECT_EQ(button->NumGlyphs(), c.NumGlyphs);
        // Cells are square, so a picture of two cells is twice as wide as it is high.
        EXPECT_EQ(glyph.Width(), glyph.Height() * c.NumGlyphs);
        EXPECT_EQ(glyph.TransparentColor(), clOlive);
        // The centre of the first cell must hold something other than the transparent background.
        EXPECT_NE(glyph.Pixel(glyph.Height() / 2, glyph.Height() / 2), clOlive);
    }
    auto* without = Window.Add<TGSpeedButton>();
    // 5 lies below the highest number, 47, but has no picture: numbers may have gaps, and a gap
    // raises no message.
    without->SetGlyphIndex(5);
    EXPECT_EQ(without->Caption(), "5");
    EXPECT_TRUE(without->Glyph()->Empty());
    EXPECT_TRUE(Boxes.Texts.empty());
}

TEST_F(GlyphButtonTest, MissingLibraryLeavesTheNumbers) {
    TMissingGlyphLibrary missing;
    EXPECT_FALSE(TGlyphLibrary::Current().Loaded());
    auto* button = Window.Add<TGSpeedButton>();
    button->SetGlyphIndex(8);
    EXPECT_EQ(button->Caption(), "8");
    EXPECT_TRUE(button->Glyph()->Empty());
    EXPECT_TRUE(Boxes.Texts.empty());
}

TEST_F(GlyphButtonTest, StoredFormsKeepTheNumbersButNotThePicture) {
    RegisterInterfaceClasses();
    auto* button = Window.Add<TGSpeedButton>();
    button->SetName("Button");
    AnsiString plain = WriteComponentText(button);
    // Numbers still at their defaults are not written.
    EXPECT_EQ(plain.find("GlyphIndex"), AnsiString::npos);
    EXPECT_EQ(plain.find("HintIndex"), AnsiString::npos);
    button->SetGlyphIndex(47);
    button->SetHintIndex(3);
    AnsiString text = WriteComponentText(button);
    EXPECT_NE(text.find("GlyphIndex = 47"), AnsiString::npos);
    EXPECT_NE(text.find("HintIndex = 3"), AnsiString::npos);
    // The dot keeps "GlyphIndex" from matching, which is in the text by now.
    EXPECT_EQ(text.find("Glyph."), AnsiString::npos);
}

} // namespace
