// A speed button's glyph by state: the cell of the state when the glyph has one, and for a
// disabled button with a single cell the embossed grey form made from the glyph's mask.
#include "platform/vcl/ControlPicture.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/SpeedButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 'o' is the transparent colour (the lower-left pixel).
const std::vector<std::string> kFigure = {
    "oooooooo", "orrrrroo", "orwwwroo", "orwkwroo", "orwwwroo", "orrrrroo", "oooooooo", "oooooooo",
};
constexpr int kCell = 8;
constexpr int kButton = 16;
constexpr int kGlyphAt = (kButton - kCell) / 2;

TColor KeyColor(char key) {
    switch (key) {
    case 'r':
        return clRed;
    case 'w':
        return clWhite;
    case 'k':
        return clBlack;
    case 'g':
        return clLime;
    default:
        return clOlive;
    }
}

char FigureKey(int x, int y) {
    return kFigure[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

bool InMask(int x, int y) {
    return x >= 0 && y >= 0 && x < kCell && y < kCell && FigureKey(x, y) != 'o';
}

// The glyph: the figure, then (for two cells) a second cell filled with lime.
void FillGlyph(TBitmap& glyph, int cells) {
    glyph.SetPixelFormat(TPixelFormat::pf24bit);
    glyph.SetSize(kCell * cells, kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell * cells; ++x)
            glyph.SetPixel(x, y, KeyColor(x < kCell ? FigureKey(x, y) : 'g'));
}

struct TStateCase {
    const char* Name;
    int Cells;
    bool Enabled;
    // The colour expected at (x, y) of the glyph's place, one pixel beyond the cell included.
    TColor (*Expected)(int x, int y);
};

TColor Embossed(int x, int y) {
    if (InMask(x, y))
        return clBtnShadow;
    return InMask(x - 1, y - 1) ? clBtnHighlight : clBtnFace;
}

TColor AsDrawn(int x, int y) {
    return x < kCell && y < kCell ? KeyColor(FigureKey(x, y)) : clBtnFace;
}

TColor DisabledCell(int x, int y) {
    return x < kCell && y < kCell ? clLime : clBtnFace;
}

TEST(SpeedButtonGlyphTest, EachStateDrawsItsGlyph) {
    const TStateCase cases[] = {
        {"one cell, enabled", 1, true, AsDrawn},
        {"one cell, disabled", 1, false, Embossed},
        {"two cells, disabled", 2, false, DisabledCell},
    };
    for (const TStateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(nullptr);
        auto* button = new TSpeedButton(&form);
        button->SetParent(&form);
        button->SetBounds(0, 0, kButton, kButton);
        TBitmap glyph;
        FillGlyph(glyph, c.Cells);
        button->SetGlyph(&glyph);
        button->SetEnabled(c.Enabled);
        TBitmap picture;
        DrawControlPicture(*button, picture);
        for (int y = 0; y <= kCell; ++y)
            for (int x = 0; x <= kCell; ++x) {
                TColor expected = c.Expected(x, y);
                if (expected == clOlive) // the transparent colour shows the face
                    expected = clBtnFace;
                EXPECT_EQ(picture.Pixel(kGlyphAt + x, kGlyphAt + y), ColorToRGB(expected))
                    << "at " << x << "," << y;
            }
    }
}

} // namespace
