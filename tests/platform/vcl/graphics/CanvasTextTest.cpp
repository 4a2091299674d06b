// TCanvas text: widths against drawn ink, accelerator marks, DrawText placement, character sets.
#include "platform/vcl/Graphics.h"

#include "Ink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A white bitmap whose canvas draws text in the font, with a transparent background.
std::unique_ptr<TBitmap> TextBitmap(const char* fontName, int height, int width = 320,
                                    int bitmapHeight = 48) {
    // White stands for untouched throughout these tests: with black text and a clear brush,
    // whatever isn't white is glyph ink, so InkBounds against clWhite measures the text itself.
    // The caller owns the bitmap, and the canvas lives only as long as the bitmap does.
    auto bitmap = FilledBitmap(width, bitmapHeight, clWhite);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Font()->SetName(Ansi(fontName));
    canvas->Font()->SetHeight(height);
    canvas->Font()->SetColor(clBlack);
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    return bitmap;
}

// Bitmaps of different size count as different, and the check comes first so that the loops never
// read beyond the smaller one.
bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

// The rectangle of the pixels in which two bitmaps differ.
TRect Difference(const TBitmap& a, const TBitmap& b) {
    // Starts inside out, with the left at the width and the right at 0, so that the first
    // differing pixel sets all four sides. A single difference at (4, 7) gives (4, 7, 5, 8). The
    // loops run over the size of the first bitmap, so both should have the same size.
    TRect bounds = {a.Width(), a.Height(), 0, 0};
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) == b.Pixel(x, y))
                continue;
            bounds = {std::min(bounds.Left, x), std::min(bounds.Top, y),
                      std::max(bounds.Right, x + 1), std::max(bounds.Bottom, y + 1)};
        }
    }
    // If nothing differed, the inside-out start value is still there; it is replaced by a plain
    // empty rectangle.
    return bounds.IsEmpty() ? TRect{} : bounds;
}

} // namespace

TEST(CanvasTextTest, TextWidthMatchesTheDrawnInk) {
    struct Case {
        const char* Font;
        int Height;
        const char* Text;
    };
    // Negative heights ask for a character height without internal leading. The texts mix Chinese
    // and Latin characters, so a width that is right for just one kind would show up.
    const Case cases[] = {
        {"宋体", -12, "批处理进度显示"},
        {"宋体", -16, "批处理处理进度-[Tolvek47]"},
        {"SimSun", -13, "Hello, world"},
        {"MS Sans Serif", -11, "Batch 进度 100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The measured width has to agree with the ink whether or not the glyph edges are
        // smoothed.
        for (TFontQuality quality : {TFontQuality::fqAntialiased, TFontQuality::fqNonAntialiased}) {
            auto bitmap = TextBitmap(c.Font, c.Height);
            TCanvas* canvas = bitmap->Canvas();
            canvas->Font()->SetQuality(quality);
            AnsiString text = Ansi(c.Text);
            canvas->TextOut(10, 8, text);
            TRect ink = InkBounds(*bitmap, clWhite);
            int width = canvas->TextWidth(text);
            // Glyphs have a little space of their own at the sides, so the ink may start and end
            // up to 2 pixels away from the measured edges.
            EXPECT_NEAR(ink.Left, 10, 2);
            EXPECT_NEAR(ink.Right, 10 + width, 2);
            // Glyphs of the substituted CJK font may reach one row beyond the cell.
            EXPECT_GE(ink.Top, 8 - 1);
            EXPECT_LE(ink.Bottom, 8 + canvas->TextHeight(text) + 1);
            // TextOut leaves the pen behind the text, at the same top, so that further text can
            // follow on.
            EXPECT_EQ(canvas->PenPos(), Point(10 + width, 8));
        }
    }
}

TEST(CanvasTextTest, ExtentOfTheChineseSystemFontIsItsCharacterHeight) {
    auto bitmap = TextBitmap("宋体", -12);
    TSize extent = bitmap->Canvas()->TextExtent(Ansi("批处理"));
    EXPECT_EQ(extent.cy, 12);
    // The characters are all equally wide, so three of them measure exactly three times one.
    EXPECT_EQ(extent.cx, 3 * bitmap->Canvas()->TextWidth(Ansi("批")));
    TTextMetric metric = bitmap->Canvas()->TextMetrics();
    EXPECT_EQ(metric.tmHeight, 12);
    EXPECT_EQ(metric.tmAscent + metric.tmDescent, 12);
}

TEST(CanvasTextTest, AmpersandUnderlinesTheAcceleratorOnly) {
    // Both texts are drawn with the same placement, so that the underline is all that can differ
    // between the two pictures.
    const unsigned format = DT_SINGLELINE | DT_LEFT | DT_VCENTER;
    auto marked = TextBitmap("宋体", -13, 120, 24);
    TRect rect = {4, 0, 120, 24};
    marked->Canvas()->DrawText("&Save", rect, format);
    auto plain = TextBitmap("宋体", -13, 120, 24);
    plain->Canvas()->DrawText("Save", rect, format | DT_NOPREFIX);

    TRect difference = Difference(*marked, *plain);
    TTextMetric metric = plain->Canvas()->TextMetrics();
    // Repeats the vertical centring to find the top of the text: with a text height of 13 it is
    // (24 - 13) / 2 = 5. The baseline lies tmAscent below that, and the mark must sit at or under
    // it.
    int top = (24 - metric.tmHeight) / 2;
    ASSERT_FALSE(difference.IsEmpty());
    EXPECT_EQ(difference.Left, 4);
    // The mark is as wide as the letter after the ampersand and doesn't run on below the rest of
    // the word.
    EXPECT_EQ(difference.Right, 4 + plain->Canvas()->TextWidth("S"));
    EXPECT_GT(difference.Top, top + metric.tmAscent - 1);
    EXPECT_LE(difference.Bottom, top + metric.tmHeight + 1);

    // Starts with no width, so the width found afterwards comes from the measurement alone. The
    // ampersand must add nothing to it.
    TRect calc = {4, 0, 4, 0};
    marked->Canvas()->DrawText("&Save", calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.Width(), plain->Canvas()->TextWidth("Save"));
}

TEST(CanvasTextTest, DoubleAmpersandIsOneLiteralAmpersand) {
    struct Case {
        const char* Marked;
        const char* Plain;
    };
    // A doubled ampersand draws one, and a single one at the end, with no letter to mark, draws
    // nothing.
    const Case cases[] = {{"A&&B", "A&B"}, {"&&", "&"}, {"Tail&", "Tail"}};
    for (const Case& c : cases) {
        TRect rect = {0, 0, 100, 20};
        auto marked = TextBitmap("宋体", -12, 100, 20);
        marked->Canvas()->DrawText(c.Marked, rect, DT_SINGLELINE);
        auto plain = TextBitmap("宋体", -12, 100, 20);
        plain->Canvas()->DrawText(c.Plain, rect, DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_TRUE(SamePixels(*marked, *plain)) << c.Marked;
    }
}

TEST(CanvasTextTest, DrawTextPlacesASingleLineInItsRectangle) {
    struct Case {
        unsigned Format;
        int Left;
        int Top;
    };
    // Rectangle (10, 5, 210, 45); the text is W wide and H high.
    const int width = 200;
    const int height = 40;
    // The text is measured first, because the expected positions in the table are calculated from
    // its size.
    auto probe = TextBitmap("宋体", -16);
    AnsiString text = Ansi("批处理处理进度");
    int w = probe->Canvas()->TextWidth(text);
    int h = probe->Canvas()->TextHeight(text);
    // The expected corner is worked out by hand for each alignment. With a text height of 16,
    // centring gives 5 + (40 - 16) / 2 = 17 and bottom alignment 5 + 40 - 16 = 29.
    const Case cases[] = {
        {DT_SINGLELINE, 10, 5},
        {DT_SINGLELINE | DT_VCENTER, 10, 5 + (height - h) / 2},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 10 + width - w, 5 + height - h},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 10 + (width - w) / 2, 5 + (height - h) / 2},
    };
    for (const Case& c : cases) {
        auto drawn = TextBitmap("宋体", -16, 240, 60);
        TRect rect = Bounds(10, 5, width, height);
        // DrawText returns the height of the text wherever it is placed. Clipping is turned off
        // because the TextOut it is compared with isn't limited to the rectangle.
        EXPECT_EQ(drawn->Canvas()->DrawText(text, rect, c.Format | DT_NOCLIP), h);
        auto expected = TextBitmap("宋体", -16, 240, 60);
        expected->Canvas()->TextOut(c.Left, c.Top, text);
        EXPECT_TRUE(SamePixels(*drawn, *expected)) << c.Format;
    }
}

TEST(CanvasTextTest, VerticallyCentredChineseInkSitsInTheMiddle) {
    for (int fontHeight : {-11, -13, -16}) {
        auto bitmap = TextBitmap("宋体", fontHeight, 200, 40);
        TRect rect = {0, 0, 200, 40};
        bitmap->Canvas()->DrawText(Ansi("批处理进度显示"), rect, DT_SINGLELINE | DT_VCENTER);
        TRect ink = InkBounds(*bitmap, clWhite);
        // Halfway between the ink's top and bottom should be row 20 of 40. The tolerance allows
        // for glyphs that don't fill their cell evenly.
        EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 20.0, 1.5) << fontHeight;
    }
}

TEST(CanvasTextTest, CalcRectMeasuresLinesWithoutDrawing) {
    auto bitmap = TextBitmap("宋体", -12, 200, 60);
    TCanvas* canvas = bitmap->Canvas();
    TRect rect = {5, 6, 5, 6};
    // Three lines of 12 pixels make 36; "\r\n" counts as one break, just like "\n". The left and
    // top stay, the right follows the widest line, and the bottom becomes 6 + 36 = 42.
    EXPECT_EQ(canvas->DrawText("ab\r\nlonger\nc", rect, DT_CALCRECT), 36);
    EXPECT_EQ(rect, Rect(5, 6, 5 + canvas->TextWidth("longer"), 42));
    EXPECT_TRUE(InkBounds(*bitmap, clWhite).IsEmpty());

    TRect lines = {0, 0, 200, 60};
    // Without DT_SINGLELINE the break starts a second line at y = 12, so the ink has to lie on
    // both sides of that row.
    canvas->DrawText("A\nB", lines, DT_LEFT);
    TRect ink = InkBounds(*bitmap, clWhite);
    EXPECT_GT(ink.Bottom, 12);
    EXPECT_LT(ink.Top, 12);
}

TEST(CanvasTextTest, DrawTextClipsToItsRectangleUnlessAskedNotTo) {
    TRect rect = {0, 0, 20, 20};
    auto clipped = TextBitmap("宋体", -16, 100, 20);
    // Five characters of about 16 pixels need some 80 pixels, far more than the 20 the rectangle
    // offers.
    clipped->Canvas()->DrawText(Ansi("批处理进度"), rect, DT_SINGLELINE);
    EXPECT_LE(InkBounds(*clipped, clWhite).Right, 20);
    auto unclipped = TextBitmap("宋体", -16, 100, 20);
    unclipped->Canvas()->DrawText(Ansi("批处理进度"), rect, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(InkBounds(*unclipped, clWhite).Right, 60);
    // The limit held just for that one call: the canvas has its full clip rectangle again
    // afterwards.
    EXPECT_EQ(clipped->Canvas()->ClipRect(), Rect(0, 0, 100, 20));
}

TEST(CanvasTextTest, OpaqueTextFillsItsCellWithTheBrush) {
    auto bitmap = TextBitmap("宋体", -13, 100, 30);
    TCanvas* canvas = bitmap->Canvas();
    // Replaces the clear brush set by TextBitmap. With a solid one the background is painted too,
    // so the inked area is the whole text cell and not just the glyphs.
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(clYellow);
    canvas->TextOut(3, 4, "Tolvek");
    TSize extent = canvas->TextExtent("Tolvek");
    EXPECT_EQ(InkBounds(*bitmap, clWhite), Bounds(3, 4, extent.cx, extent.cy));

    auto rectBitmap = TextBitmap("宋体", -13, 100, 30);
    rectBitmap->Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
    rectBitmap->Canvas()->Brush()->SetColor(clYellow);
    // TextRect fills the entire rectangle, although the text starts at (4, 4), and lets nothing
    // appear outside it.
    rectBitmap->Canvas()->TextRect({2, 2, 30, 20}, 4, 4, "Tolvek");
    EXPECT_EQ(InkBounds(*rectBitmap, clWhite), Rect(2, 2, 30, 20));
}

TEST(CanvasTextTest, TextIsReadInTheCodePageOfTheFontsCharacterSet) {
    // The same two characters are drawn from GBK and from Big5 bytes. The byte strings differ, so
    // the pictures can match only if each is decoded by its font's character set.
    auto gbk = TextBitmap("SimSun", -13, 100, 20);
    gbk->Canvas()->Font()->SetCharset(GB2312_CHARSET);
    gbk->Canvas()->TextOut(0, 0, ConvertCodePage("中文", kCodePageUtf8, kCodePageGBK));
    auto big5 = TextBitmap("SimSun", -13, 100, 20);
    big5->Canvas()->Font()->SetCharset(CHINESEBIG5_CHARSET);
    big5->Canvas()->TextOut(0, 0, ConvertCodePage("中文", kCodePageUtf8, kCodePageBig5));
    // Without this, two blank pictures would pass the comparison below.
    EXPECT_FALSE(InkBounds(*gbk, clWhite).IsEmpty());
    EXPECT_TRUE(SamePixels(*gbk, *big5));
}

TEST(CanvasTextTest, UnderlineAndStrikeOutSpanTheText) {
    // The same text without a style; comparing against it leaves just the added line.
    auto plain = TextBitmap("宋体", -16, 120, 24);
    plain->Canvas()->TextOut(2, 2, "ii");
    for (TFontStyle style : {fsUnderline, fsStrikeOut}) {
        auto styled = TextBitmap("宋体", -16, 120, 24);
        styled->Canvas()->Font()->SetStyle(style);
        styled->Canvas()->TextOut(2, 2, "ii");
        TRect difference = Difference(*styled, *plain);
        EXPECT_EQ(difference.Left, 2) << style;
        // The line covers the full measured width of the text, including the space beside the
        // narrow letters, and not merely their ink.
        EXPECT_EQ(difference.Right, 2 + styled->Canvas()->TextWidth("ii")) << style;
    }
}
