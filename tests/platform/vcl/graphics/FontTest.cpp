// TFont: height and size, change notification, Assign.
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

// Size is -Height * 72 / 96, rounded to the nearest point: 11 pixels are 8.25 and give 8, 13 are
// 9.75 and give 10. The way back is 9 * 96 / 72 = 12, stored negative because it is a character
// height.
TEST(FontTest, SizeAndHeightConvertAtNinetySixPixelsPerInch) {
    struct Case {
        int Height;
        int Size;
    };
    // The progress window's heights and the usual point sizes.
    const Case cases[] = {{-11, 8}, {-12, 9}, {-13, 10}, {-16, 12}};
    for (const Case& c : cases) {
        TFont font;
        font.SetHeight(c.Height);
        EXPECT_EQ(font.Size(), c.Size) << c.Height;
    }
    TFont font;
    font.SetSize(9);
    EXPECT_EQ(font.Height(), -12);
}

TEST(FontTest, NotifiesOnlyRealChanges) {
    TFont font;
    int changes = 0;
    TGraphicsObject* sender = nullptr;
    font.OnChange = [&](TGraphicsObject* s) {
        ++changes;
        sender = s;
    };
    font.SetColor(clBlue);
    font.SetColor(clBlue);
    // The empty name leaves the font at "MS Sans Serif" and is not counted. The two changes are
    // the first blue and the style.
    font.SetName("");
    font.SetStyle(fsBold | fsUnderline);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sender, &font);
    EXPECT_EQ(font.Name(), "MS Sans Serif");
}

TEST(FontTest, AssignCopiesEverythingAndNotifiesOnce) {
    TFont source;
    source.SetName(Ansi("宋体"));
    source.SetHeight(-13);
    source.SetCharset(GB2312_CHARSET);
    source.SetColor(clBlue);
    source.SetStyle(fsItalic);
    TFont font;
    int changes = 0;
    font.OnChange = [&](TGraphicsObject*) { ++changes; };
    font.Assign(source);
    // The second Assign finds nothing different and stays silent; the first reports five changed
    // properties with a single call.
    font.Assign(source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(font.Name(), Ansi("宋体"));
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Charset(), GB2312_CHARSET);
    EXPECT_EQ(font.Color(), clBlue);
    EXPECT_EQ(font.Style(), fsItalic);
    EXPECT_FALSE(source.OnChange);
}
