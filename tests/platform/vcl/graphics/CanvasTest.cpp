// TCanvas drawing: rectangles, lines, clipping and origin, focus rectangles, bitmap copies.
#include "platform/vcl/Graphics.h"

#include "Ink.h"

#include <gtest/gtest.h>

// Shapes are drawn on small one-colour bitmaps, and the result is checked by the bounds of what
// differs from the background, by counts of a colour or by single pixels. Rectangles are half-open
// throughout: the right and bottom coordinates are the first ones not painted. Drawing goes
// through the bitmap's own canvas, or through a separate one attached to the bitmap when origin
// and clipping are tested. Pen, brush and pen position stay set between calls, so the order of the
// steps within a test matters.
TEST(CanvasTest, RectanglesLeaveOutTheirRightAndBottomEdges) {
    auto bitmap = FilledBitmap(10, 10, clWhite);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    // Paints columns 2 to 5 and rows 3 to 4. The button face colour is stored as its RGB value, so
    // it reads back as silver.
    canvas->FillRect({2, 3, 6, 5});
    EXPECT_EQ(InkBounds(*bitmap, clWhite), Rect(2, 3, 6, 5));
    EXPECT_EQ(bitmap->Pixel(2, 3), clSilver);

    canvas->Pen()->SetColor(clBlue);
    canvas->Brush()->SetColor(clYellow);
    canvas->Rectangle(0, 0, 4, 4);
    EXPECT_EQ(bitmap->Pixel(0, 0), clBlue);
    EXPECT_EQ(bitmap->Pixel(3, 3), clBlue);
    EXPECT_EQ(bitmap->Pixel(1, 2), clYellow);
    // Just beyond the rectangle, this pixel still shows the silver of the earlier fill.
    EXPECT_EQ(bitmap->Pixel(4, 4), clSilver);

    // With a clear brush FillRect paints nothing, so the far corner stays white.
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->FillRect({0, 0, 10, 10});
    EXPECT_EQ(bitmap->Pixel(9, 9), clWhite);
}

TEST(CanvasTest, LinesStopBeforeTheirEndPoint) {
    struct Case {
        TPoint From;
        TPoint To;
        int Pixels;
    };
    // A line from x = 1 to x = 8 sets pixels 1 to 7, which makes 7. The diagonal sets 5, and a
    // line of no length sets none. The pen still moves to the end point, so a following line
    // starts there without painting the joint twice.
    const Case cases[] = {
        {{1, 1}, {8, 1}, 7}, {{1, 8}, {1, 1}, 7}, {{0, 0}, {5, 5}, 5}, {{2, 2}, {2, 2}, 0}};
    for (const Case& c : cases) {
        auto bitmap = FilledBitmap(10, 10, clWhite);
        bitmap->Canvas()->MoveTo(c.From.X, c.From.Y);
        bitmap->Canvas()->LineTo(c.To.X, c.To.Y);
        EXPECT_EQ(CountPixels(*bitmap, clBlack), c.Pixels);
        EXPECT_EQ(bitmap->Pixel(c.To.X, c.To.Y), clWhite);
        EXPECT_EQ(bitmap->Canvas()->PenPos(), c.To);
    }
    // No MoveTo is needed, as the pen starts at (0, 0). The dots cover half of the 12 pixels.
    auto dotted = FilledBitmap(12, 1, clWhite);
    dotted->Canvas()->Pen()->SetStyle(TPenStyle::psDot);
    dotted->Canvas()->LineTo(12, 0);
    EXPECT_EQ(CountPixels(*dotted, clBlack), 6);
}

TEST(CanvasTest, OriginShiftsAndClipRectLimitsDrawing) {
    auto bitmap = FilledBitmap(10, 10, clWhite);
    TCanvas canvas(bitmap.get());
    canvas.SetOrigin({3, 2});
    // The clip rectangle is given relative to the origin. Shifted by (3, 2) it becomes (3, 2, 7,
    // 6) on the bitmap, and that is all the oversized fill below can reach.
    canvas.SetClipRect({0, 0, 4, 4});
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 4, 4));
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect({-5, -5, 20, 20});
    EXPECT_EQ(InkBounds(*bitmap, clWhite), Rect(3, 2, 7, 6));
    EXPECT_EQ(canvas.Pixels(0, 0), clRed);
    // Reading outside the clip rectangle gives clNone, even though the bitmap has a pixel there.
    EXPECT_EQ(canvas.Pixels(4, 0), clNone);

    // The clip rectangle is also limited by the bitmap: from (8, 8) only 2 of its 4 columns and
    // rows are left in a 10x10 bitmap.
    canvas.SetOrigin({8, 8});
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 2, 2));
    // A canvas without a bitmap has an empty clip rectangle, and drawing on it does nothing.
    TCanvas unattached;
    EXPECT_TRUE(unattached.ClipRect().IsEmpty());
    unattached.FillRect({0, 0, 5, 5});
}

TEST(CanvasTest, FocusRectangleIsDottedAndErasesItself) {
    auto bitmap = FilledBitmap(12, 8, clBtnFace);
    TCanvas* canvas = bitmap->Canvas();
    canvas->DrawFocusRect({1, 1, 11, 7});
    EXPECT_EQ(InkBounds(*bitmap, clBtnFace), Rect(1, 1, 11, 7));
    // Dots are made by inverting the colour: 0xC0C0C0 becomes 0x3F3F3F. Inverting the same dots a
    // second time restores the background, which is how the rectangle erases itself.
    EXPECT_EQ(bitmap->Pixel(1, 1), clSilver ^ 0xFFFFFF);
    EXPECT_EQ(bitmap->Pixel(2, 1), clSilver);
    EXPECT_EQ(bitmap->Pixel(5, 3), clSilver);
    // The outline of a 10x6 rectangle has 2 * 10 + 2 * 4 = 28 pixels, and every second one is
    // inverted.
    EXPECT_EQ(CountPixels(*bitmap, clSilver ^ 0xFFFFFF), 14);
    canvas->DrawFocusRect({1, 1, 11, 7});
    EXPECT_TRUE(InkBounds(*bitmap, clBtnFace).IsEmpty());
}

TEST(CanvasTest, BrushCopyReplacesExactlyTheTransparentColour) {
    // A glyph in two cells: olive background, a box in silver with a black mark, and a pixel
    // of a colour next to olive that must stay as it is.
    RegisterBitmapResource("BRUSHCOPY", TPixelFormat::pf24bit, {"ossoOSSO", "osbo0SBS", "oooooooo"},
                           {{'o', clOlive},
                            {'s', clSilver},
                            {'b', clBlack},
                            {'O', clOlive},
                            {'S', clWhite},
                            {'B', clBlue},
                            {'0', RGB(0, 0x80, 0x81)}});
    TBitmap glyph;
    glyph.LoadFromResourceName("BRUSHCOPY");
    auto bitmap = FilledBitmap(6, 5, clWhite);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    // Copies the second cell, columns 4 to 7, to (1, 1). The transparent colour comes from the
    // lower-left pixel of the whole glyph, and pixels of exactly that colour are replaced by the
    // brush colour.
    canvas->BrushCopy(Bounds(1, 1, 4, 3), &glyph, Bounds(4, 0, 4, 3), glyph.TransparentColor());

    // 'w' is the untouched surroundings and 'S' the white from the glyph; both are the same
    // colour. 'g' marks replaced pixels and 'n' the colour that must come through unchanged.
    const char* expected[] = {"wwwwww", "wgSSgw", "wnSBSw", "wggggw", "wwwwww"};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            TColor want = expected[y][x] == 'w'   ? clWhite
                          : expected[y][x] == 'g' ? clSilver
                          : expected[y][x] == 'S' ? clWhite
                          : expected[y][x] == 'B' ? clBlue
                                                  : RGB(0, 0x80, 0x81);
            EXPECT_EQ(bitmap->Pixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(CanvasTest, DrawLeavesOutTransparentPixelsOnlyWhenTransparent) {
    auto glyph = FilledBitmap(3, 3, clOlive);
    glyph->SetPixel(1, 1, clRed);
    auto bitmap = FilledBitmap(5, 5, clWhite);
    bitmap->Canvas()->Draw(1, 1, glyph.get());
    // All of the 3x3 glyph except its red centre. Olive is its transparent colour from the start,
    // but it is skipped only once the flag is set.
    EXPECT_EQ(CountPixels(*bitmap, clOlive), 8);
    glyph->SetTransparent(true);
    auto second = FilledBitmap(5, 5, clWhite);
    second->Canvas()->Draw(1, 1, glyph.get());
    EXPECT_EQ(CountPixels(*second, clOlive), 0);
    EXPECT_EQ(second->Pixel(2, 2), clRed);
}

TEST(CanvasTest, CopyRectCopiesAndStretchesWithinOneCanvas) {
    auto bitmap = FilledBitmap(8, 4, clWhite);
    TCanvas* canvas = bitmap->Canvas();
    canvas->SetPixels(0, 0, clRed);
    canvas->SetPixels(1, 0, clBlue);
    // Source and destination overlap at x = 1. Copying pixel by pixel from the left would
    // overwrite the blue there before it was read, and x = 2 would turn red as well.
    canvas->CopyRect(Bounds(1, 0, 2, 1), canvas, Bounds(0, 0, 2, 1));
    EXPECT_EQ(bitmap->Pixel(1, 0), clRed);
    EXPECT_EQ(bitmap->Pixel(2, 0), clBlue);

    // Stretching 2x1 to 4x2 turns each source pixel into a 2x2 block. The source is the red and
    // blue pair that the copy above left at x = 1 and 2.
    canvas->CopyRect(Bounds(4, 0, 4, 2), canvas, Bounds(1, 0, 2, 1));
    const TColor row[] = {clRed, clRed, clBlue, clBlue};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(bitmap->Pixel(4 + x, 0), row[x]);
        EXPECT_EQ(bitmap->Pixel(4 + x, 1), row[x]);
    }
}
