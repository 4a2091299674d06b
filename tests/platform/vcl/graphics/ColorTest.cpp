// Colours: system colours resolved to RGB, colour and character-set names.
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

// Rows fall into two kinds: system colours that must be looked up, and plain ones (clOlive and an
// RGB value) that must come back unchanged. Several system colours share one result, so the
// mapping cannot be run backwards.
TEST(ColorTest, SystemColorsResolveToTheStandardScheme) {
    struct Case {
        TColor System;
        TColor Rgb;
    };
    const Case cases[] = {
        {clBtnFace, clSilver},     {clWindow, clWhite},          {clWindowText, clBlack},
        {clBtnHighlight, clWhite}, {clBtnShadow, clGray},        {clGrayText, clGray},
        {clOlive, clOlive},        {RGB(1, 2, 3), RGB(1, 2, 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToRGB(c.System), c.Rgb) << ColorToString(c.System);
}

TEST(ColorTest, NamesAndNumbersRoundTrip) {
    struct Case {
        TColor Color;
        const char* Text;
    };
    // Red sits in the lowest byte, so RGB(0x12, 0x34, 0x56) is written as hex in the order blue,
    // green, red: $00563412.
    const Case cases[] = {
        {clBtnFace, "clBtnFace"},
        {clOlive, "clOlive"},
        {clSilver, "clSilver"},
        {clNone, "clNone"},
        {RGB(0x12, 0x34, 0x56), "$00563412"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToString(c.Color), c.Text);
        EXPECT_EQ(StringToColor(c.Text), c.Color) << c.Text;
    }
    // Reading accepts more than writing produces: any letter case, a second name for silver, and
    // decimal numbers. 255 fills just the low byte, which is red.
    EXPECT_EQ(StringToColor("CLWINDOW"), clWindow);
    EXPECT_EQ(StringToColor("clLtGray"), clSilver);
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_THROW(StringToColor("clPink"), EConvertError);
}

TEST(ColorTest, CharsetsHaveNamesAndCodePages) {
    AnsiString ident;
    ASSERT_TRUE(CharsetToIdent(GB2312_CHARSET, ident));
    EXPECT_EQ(ident, "GB2312_CHARSET");
    // A number without a name fails here, yet its text form "77" is accepted below.
    EXPECT_FALSE(CharsetToIdent(77, ident));

    TFontCharset charset = 0;
    ASSERT_TRUE(IdentToCharset("chinesebig5_charset", charset));
    EXPECT_EQ(charset, CHINESEBIG5_CHARSET);
    ASSERT_TRUE(IdentToCharset("77", charset));
    EXPECT_EQ(charset, 77);
    // One past the byte range: refused, not wrapped round to 0.
    EXPECT_FALSE(IdentToCharset("256", charset));

    EXPECT_EQ(CharsetCodePage(GB2312_CHARSET), 936);
    EXPECT_EQ(CharsetCodePage(CHINESEBIG5_CHARSET), 950);
    EXPECT_EQ(CharsetCodePage(DEFAULT_CHARSET), GetACP());
}
