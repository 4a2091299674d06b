// TBitmap: size, pixel formats, transparency, Assign and bitmap resources.
#include "platform/vcl/Graphics.h"

#include "Ink.h"

#include <gtest/gtest.h>

// Bitmaps of one or a few pixels are filled with a known colour, changed in one respect and read
// back pixel by pixel. The same pixels serve to check resizing, colour reduction, the transparent
// colour, copying and loading from a named resource. Where notification matters, a counter in
// OnChange records how often the bitmap reports a change.
TEST(BitmapTest, ResizingKeepsThePixelsThatStayInside) {
    auto bitmap = FilledBitmap(4, 3, clRed);
    bitmap->SetPixel(1, 1, clBlue);
    // From 4x3 to 6x2 the bitmap gains two columns and loses its last row. New pixels such as (5,
    // 1) start black, and (0, 2) now lies outside, which reads as clNone.
    bitmap->SetSize(6, 2);
    EXPECT_EQ(bitmap->Pixel(1, 1), clBlue);
    EXPECT_EQ(bitmap->Pixel(3, 0), clRed);
    EXPECT_EQ(bitmap->Pixel(5, 1), clBlack);
    EXPECT_EQ(bitmap->Pixel(0, 2), clNone);
    bitmap->SetWidth(0);
    EXPECT_TRUE(bitmap->Empty());
}

TEST(BitmapTest, PixelFormatsLimitTheColours) {
    struct Case {
        TPixelFormat Format;
        TColor Given;
        TColor Stored;
    };
    // Given is reduced to a colour the format can hold. RGB(130, 125, 10) becomes olive, (128,
    // 128, 0), in 4 bits but stays exact in 24, and the system colour clBtnFace is resolved to its
    // RGB value first.
    const Case cases[] = {
        {TPixelFormat::pf1bit, RGB(200, 200, 200), clWhite},
        {TPixelFormat::pf1bit, RGB(40, 40, 40), clBlack},
        {TPixelFormat::pf4bit, RGB(130, 125, 10), clOlive},
        {TPixelFormat::pf4bit, clBtnFace, clSilver},
        {TPixelFormat::pf24bit, RGB(130, 125, 10), RGB(130, 125, 10)},
        {TPixelFormat::pf24bit, clNone, clWhite}, // a pixel holds no marker bits
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(c.Format);
        bitmap.SetSize(1, 1);
        bitmap.SetPixel(0, 0, c.Given);
        EXPECT_EQ(bitmap.Pixel(0, 0), c.Stored) << ColorToString(c.Given);
    }
    // Changing the format afterwards converts the pixels already stored, not just later ones.
    auto bitmap = FilledBitmap(1, 1, RGB(250, 10, 10));
    bitmap->SetPixelFormat(TPixelFormat::pf4bit);
    EXPECT_EQ(bitmap->Pixel(0, 0), clRed);
}

TEST(BitmapTest, TransparentColourIsTheLowerLeftPixelUnlessFixed) {
    TBitmap empty;
    // There is no lower-left pixel to take the colour from, so the default marker is returned.
    EXPECT_EQ(empty.TransparentColor(), clDefault);
    auto bitmap = FilledBitmap(3, 3, clWhite);
    bitmap->SetPixel(0, 2, clOlive);
    EXPECT_EQ(bitmap->TransparentColor(), clOlive);
    // Setting a colour also switches the mode to fixed, so the olive pixel at the lower left is no
    // longer consulted.
    bitmap->SetTransparentColor(clBlue);
    EXPECT_EQ(bitmap->TransparentMode(), TTransparentMode::tmFixed);
    EXPECT_EQ(bitmap->TransparentColor(), clBlue);
}

TEST(BitmapTest, AssignCopiesThePictureAndNullEmpties) {
    auto source = FilledBitmap(2, 2, clTeal);
    source->SetPixelFormat(TPixelFormat::pf4bit);
    source->SetTransparent(true);
    TBitmap copy;
    int changes = 0;
    copy.OnChange = [&](TGraphicsObject*) { ++changes; };
    copy.Assign(source.get());
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(copy.Pixel(1, 1), clTeal);
    EXPECT_EQ(copy.PixelFormat(), TPixelFormat::pf4bit);
    EXPECT_TRUE(copy.Transparent());
    // The copy has pixels of its own; a later change to the source must not reach it.
    source->SetPixel(1, 1, clRed);
    EXPECT_EQ(copy.Pixel(1, 1), clTeal);
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    // One notification for each Assign, although the first one changes size, format, pixels and
    // transparency together.
    EXPECT_EQ(changes, 2);
}

TEST(BitmapTest, CanvasDrawingNotifiesTheBitmap) {
    auto bitmap = FilledBitmap(2, 2, clWhite);
    int changes = 0;
    bitmap->OnChange = [&](TGraphicsObject*) { ++changes; };
    bitmap->Canvas()->SetPixels(0, 0, clRed);
    EXPECT_EQ(changes, 1);
}

TEST(BitmapTest, ResourcesAreLoadedByNameWithoutRegardToCase) {
    // Each string is a row and each character a pixel looked up in the key, giving 3x2 pixels
    // here. The lower-left 'o' makes olive the transparent colour.
    RegisterBitmapResource("TESTGLYPH", TPixelFormat::pf4bit, {"oow", "obo"},
                           {{'o', clOlive}, {'w', clWhite}, {'b', clBlue}});
    TBitmap bitmap;
    bitmap.LoadFromResourceName("TestGlyph");
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf4bit);
    EXPECT_EQ(bitmap.Pixel(2, 0), clWhite);
    EXPECT_EQ(bitmap.Pixel(1, 1), clBlue);
    EXPECT_EQ(bitmap.TransparentColor(), clOlive);

    EXPECT_THROW(bitmap.LoadFromResourceName("NOSUCHGLYPH"), EResNotFound);
    // The failed load left the earlier picture in place.
    EXPECT_EQ(bitmap.Width(), 3);
    // Rows of unequal length are refused, and so is a character that the key doesn't list, like
    // the 'x' below.
    EXPECT_THROW(
        RegisterBitmapResource("RAGGED", TPixelFormat::pf4bit, {"oo", "o"}, {{'o', clOlive}}),
        EInvalidGraphic);
    EXPECT_THROW(RegisterBitmapResource("NOKEY", TPixelFormat::pf4bit, {"ox"}, {{'o', clOlive}}),
                 EInvalidGraphic);
}
