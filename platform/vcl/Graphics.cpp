// Colours and their names, character sets, and the font, pen and brush objects.
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Converts colours and character sets to and from text, and holds the setters behind fonts, pens
// and brushes. Reading a colour or character set tries its name table first and then a number.
// System colours stay symbolic until ColorToRGB looks them up in the fixed scheme. Setters store
// through Update, and each Assign compares the fields before copying, so one call causes at most
// one OnChange.
struct NamedColor {
    TColor Color;
    const char* Name;
};

// Named colours; for a value with two names (clSilver and clLtGray) the first one is written.
constexpr std::array kColorNames = {
    NamedColor{clBlack, "clBlack"},
    NamedColor{clMaroon, "clMaroon"},
    NamedColor{clGreen, "clGreen"},
    NamedColor{clOlive, "clOlive"},
    NamedColor{clNavy, "clNavy"},
    NamedColor{clPurple, "clPurple"},
    NamedColor{clTeal, "clTeal"},
    NamedColor{clGray, "clGray"},
    NamedColor{clSilver, "clSilver"},
    NamedColor{clRed, "clRed"},
    NamedColor{clLime, "clLime"},
    NamedColor{clYellow, "clYellow"},
    NamedColor{clBlue, "clBlue"},
    NamedColor{clFuchsia, "clFuchsia"},
    NamedColor{clAqua, "clAqua"},
    NamedColor{clWhite, "clWhite"},
    NamedColor{clLtGray, "clLtGray"},
    NamedColor{clDkGray, "clDkGray"},
    NamedColor{clNone, "clNone"},
    NamedColor{clDefault, "clDefault"},
    NamedColor{clScrollBar, "clScrollBar"},
    NamedColor{clBackground, "clBackground"},
    NamedColor{clActiveCaption, "clActiveCaption"},
    NamedColor{clInactiveCaption, "clInactiveCaption"},
    NamedColor{clMenu, "clMenu"},
    NamedColor{clWindow, "clWindow"},
    NamedColor{clWindowFrame, "clWindowFrame"},
    NamedColor{clMenuText, "clMenuText"},
    NamedColor{clWindowText, "clWindowText"},
    NamedColor{clCaptionText, "clCaptionText"},
    NamedColor{clActiveBorder, "clActiveBorder"},
    NamedColor{clInactiveBorder, "clInactiveBorder"},
    NamedColor{clAppWorkSpace, "clAppWorkSpace"},
    NamedColor{clHighlight, "clHighlight"},
    NamedColor{clHighlightText, "clHighlightText"},
    NamedColor{clBtnFace, "clBtnFace"},
    NamedColor{clBtnShadow, "clBtnShadow"},
    NamedColor{clGrayText, "clGrayText"},
    NamedColor{clBtnText, "clBtnText"},
    NamedColor{clInactiveCaptionText, "clInactiveCaptionText"},
    NamedColor{clBtnHighlight, "clBtnHighlight"},
    NamedColor{cl3DDkShadow, "cl3DDkShadow"},
    NamedColor{cl3DLight, "cl3DLight"},
    NamedColor{clInfoText, "clInfoText"},
    NamedColor{clInfoBk, "clInfoBk"},
};

// The classic standard colour scheme, by system colour index.
constexpr std::array<TColor, 25> kSystemColors = {
    RGB(192, 192, 192), // scroll bar
    RGB(0, 128, 128),   // desktop
    RGB(0, 0, 128),     // active caption
    RGB(128, 128, 128), // inactive caption
    RGB(192, 192, 192), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(192, 192, 192), // active border
    RGB(192, 192, 192), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(0, 0, 128),     // highlight
    RGB(255, 255, 255), // highlight text
    RGB(192, 192, 192), // button face
    RGB(128, 128, 128), // button shadow
    RGB(128, 128, 128), // grey text
    RGB(0, 0, 0),       // button text
    RGB(192, 192, 192), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(0, 0, 0),       // 3-D dark shadow
    RGB(223, 223, 223), // 3-D light
    RGB(0, 0, 0),       // tool-tip text
    RGB(255, 255, 225), // tool-tip background
};

struct NamedCharset {
    TFontCharset Charset;
    const char* Name;
};

constexpr std::array kCharsetNames = {
    NamedCharset{ANSI_CHARSET, "ANSI_CHARSET"},
    NamedCharset{DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    NamedCharset{SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    NamedCharset{SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    NamedCharset{HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    NamedCharset{GB2312_CHARSET, "GB2312_CHARSET"},
    NamedCharset{CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    NamedCharset{OEM_CHARSET, "OEM_CHARSET"},
};

// a * b / c rounded half away from zero, as the platform scales font sizes.
int MulDiv(int a, int b, int c) {
    // The product is formed in double, so it cannot overflow int. -11 * 72 / 96 is -8.25 and gives
    // -8; c must not be 0.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

} // namespace

TColor ColorToRGB(TColor color) {
    // The high bit makes system colours negative, so the sign tells them apart; clNone and
    // clDefault are positive and come back unchanged.
    if (color >= 0)
        return color;
    // clBtnFace has index 15 and gives RGB(192, 192, 192); an index of 25 or more is outside the
    // table and gives black.
    size_t index = static_cast<size_t>(color & 0xFF);
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
}

// Compares the stored value, not the resolved RGB, so clBtnFace keeps its name although it
// resolves to the same RGB as clSilver. A negative colour without a name prints as its 32-bit
// pattern: SystemColor(25) becomes $80000019.
AnsiString ColorToString(TColor color) {
    for (const NamedColor& named : kColorNames)
        if (named.Color == color)
            return named.Name;
    char text[16];
    // The buffer holds the longest text.
    (void)std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
    return text;
}

bool IdentToColor(std::string_view ident, TColor& color) {
    for (const NamedColor& named : kColorNames) {
        if (SameText(ident, named.Name)) {
            color = named.Color;
            return true;
        }
    }
    int64_t number = 0;
    // The range covers signed and unsigned 32-bit notations, so -1 and 4294967295 give the same
    // colour. On failure color keeps its value.
    if (!TryStrToInt64(ident, number) || number < INT32_MIN || number > UINT32_MAX)
        return false;
    color = static_cast<TColor>(static_cast<uint32_t>(number));
    return true;
}

TColor StringToColor(std::string_view text) {
    TColor color = clBlack;
    if (!IdentToColor(text, color))
        throw EConvertError("'" + std::string(text) + "' is not a valid colour");
    return color;
}

// ident is set only when a name is found; a charset such as 200, which IdentToCharset accepts as a
// number, has none.
bool CharsetToIdent(TFontCharset charset, AnsiString& ident) {
    for (const NamedCharset& named : kCharsetNames) {
        if (named.Charset == charset) {
            ident = named.Name;
            return true;
        }
    }
    return false;
}

bool IdentToCharset(std::string_view ident, TFontCharset& charset) {
    for (const NamedCharset& named : kCharsetNames) {
        if (SameText(ident, named.Name)) {
            charset = named.Charset;
            return true;
        }
    }
    int number = 0;
    // These are the bounds of the uint8_t behind TFontCharset; without them 256 would wrap to 0,
    // which is ANSI_CHARSET.
    if (!TryStrToInt(ident, number) || number < 0 || number > 255)
        return false;
    charset = static_cast<TFontCharset>(number);
    return true;
}

int CharsetCodePage(TFontCharset charset) {
    switch (charset) {
    case ANSI_CHARSET:
        return 1252;
    case SHIFTJIS_CHARSET:
        return 932;
    case HANGEUL_CHARSET:
        return 949;
    case GB2312_CHARSET:
        return kCodePageGBK;
    case CHINESEBIG5_CHARSET:
        return kCodePageBig5;
    // Any byte can arrive here, since IdentToCharset takes unnamed numbers; those share this case
    // with DEFAULT_CHARSET, SYMBOL_CHARSET and OEM_CHARSET.
    default:
        return GetACP();
    }
}

// Runs after the new value is stored, so a handler reads the new state. The test is needed because
// calling an empty std::function throws.
void TGraphicsObject::Changed() {
    if (OnChange)
        OnChange(this);
}

TFont::TFont() : name_("MS Sans Serif") {}

// OnChange is not copied. A new field has to join both the comparison and the copying below: if
// the comparison lacks it, a difference in that field alone is dropped.
void TFont::Assign(const TFont& source) {
    if (&source == this)
        return;
    bool same = name_ == source.name_ && height_ == source.height_ &&
                pixelsPerInch_ == source.pixelsPerInch_ && charset_ == source.charset_ &&
                color_ == source.color_ && style_ == source.style_ && pitch_ == source.pitch_ &&
                quality_ == source.quality_;
    if (same)
        return;
    name_ = source.name_;
    height_ = source.height_;
    pixelsPerInch_ = source.pixelsPerInch_;
    charset_ = source.charset_;
    color_ = source.color_;
    style_ = source.style_;
    pitch_ = source.pitch_;
    quality_ = source.quality_;
    Changed();
}

void TFont::SetName(const AnsiString& name) {
    if (name.empty())
        return;
    Update(name_, name);
}

void TFont::SetHeight(int height) {
    Update(height_, height);
}

// Height and points have opposite signs: -11 at 96 pixels per inch is 8.25 points, rounded to 8. A
// positive cell height gives a negative size.
int TFont::Size() const {
    return -MulDiv(height_, 72, pixelsPerInch_);
}

// Uses the current PixelsPerInch, so set that first. 8 points at 96 is 10.67 pixels, stored as
// -11, which Size reads back as 8.
void TFont::SetSize(int size) {
    SetHeight(-MulDiv(size, pixelsPerInch_, 72));
}

// Zero or less is ignored, as Size divides by this value. Height is kept, so Size changes instead:
// -11 reads as 7 points at 120, not 8.
void TFont::SetPixelsPerInch(int pixelsPerInch) {
    if (pixelsPerInch > 0)
        Update(pixelsPerInch_, pixelsPerInch);
}

void TFont::SetCharset(TFontCharset charset) {
    Update(charset_, charset);
}
void TFont::SetColor(TColor color) {
    Update(color_, color);
}
// Replaces the whole set of flags; to add one, pass Style() | fsBold.
void TFont::SetStyle(TFontStyles style) {
    Update(style_, style);
}
void TFont::SetPitch(TFontPitch pitch) {
    Update(pitch_, pitch);
}
void TFont::SetQuality(TFontQuality quality) {
    Update(quality_, quality);
}

// Needs no self test, because equal fields return before anything is copied.
void TPen::Assign(const TPen& source) {
    if (color_ == source.color_ && width_ == source.width_ && style_ == source.style_)
        return;
    color_ = source.color_;
    width_ = source.width_;
    style_ = source.style_;
    Changed();
}

void TPen::SetColor(TColor color) {
    Update(color_, color);
}

void TPen::SetWidth(int width) {
    // Clamped before Update compares, so setting 0 on a pen of width 1 sends no notice.
    Update(width_, std::max(width, 1));
}

void TPen::SetStyle(TPenStyle style) {
    Update(style_, style);
}

void TBrush::Assign(const TBrush& source) {
    if (color_ == source.color_ && style_ == source.style_)
        return;
    color_ = source.color_;
    style_ = source.style_;
    Changed();
}

// Compares raw values: going from clWindow to clWhite notifies although both resolve to the same
// RGB.
void TBrush::SetColor(TColor color) {
    Update(color_, color);
}

void TBrush::SetStyle(TBrushStyle style) {
    Update(style_, style);
}
