// Colours, fonts, pens, brushes, bitmaps and the canvas that draws on a bitmap.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A picture could not be read, written or built.
VANTREL_EXCEPTION_CLASS(EInvalidGraphic, Exception);
// No bitmap resource is registered under the name asked for.
VANTREL_EXCEPTION_CLASS(EResNotFound, Exception);

// ---------------------------------------------------------------------------------------------
// Colours

// $00BBGGRR for a colour given by its red, green and blue parts; a system colour has the high
// bit set and the system colour index in its low byte; clNone and clDefault are markers.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0x80000000u | index);
}
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

constexpr TColor RGB(int red, int green, int blue) {
    return static_cast<TColor>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
constexpr int GetRValue(TColor color) {
    return color & 0xFF;
}
constexpr int GetGValue(TColor color) {
    return color >> 8 & 0xFF;
}
constexpr int GetBValue(TColor color) {
    return color >> 16 & 0xFF;
}

// A system colour as its fixed RGB value (the classic standard scheme); other colours unchanged.
TColor ColorToRGB(TColor color);
// "clBtnFace" for a colour that has a name, else "$" and eight hexadecimal digits.
AnsiString ColorToString(TColor color);
// Reads a colour name (without regard to case) or a number ("$00FF0000", "255").
bool IdentToColor(std::string_view ident, TColor& color);
TColor StringToColor(std::string_view text); // raises EConvertError

// ---------------------------------------------------------------------------------------------
// Character sets of fonts

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;
constexpr TFontCharset HANGEUL_CHARSET = 129;
constexpr TFontCharset GB2312_CHARSET = 134;
constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
constexpr TFontCharset OEM_CHARSET = 255;

// "GB2312_CHARSET" for a named character set, else false.
bool CharsetToIdent(TFontCharset charset, AnsiString& ident);
// Reads a character-set name (without regard to case) or a number from 0 to 255.
bool IdentToCharset(std::string_view ident, TFontCharset& charset);
// The code page in which a font of that character set reads its text: 936 for GB2312, 950 for
// Big5, the process's ANSI code page for DEFAULT_CHARSET and unknown sets.
int CharsetCodePage(TFontCharset charset);

// ---------------------------------------------------------------------------------------------
// Fonts, pens and brushes

// Base of fonts, pens, brushes and bitmaps: OnChange runs after every change of a value.
class TGraphicsObject {
public:
    TGraphicsObject() = default;
    TGraphicsObject(const TGraphicsObject&) = delete;
    TGraphicsObject& operator=(const TGraphicsObject&) = delete;
    virtual ~TGraphicsObject() = default;

    std::function<void(TGraphicsObject* sender)> OnChange;

protected:
    void Changed();
    // Stores value and notifies, when it differs from what field holds.
    template <typename T>
    void Update(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        Changed();
    }
};

enum TFontStyle : unsigned {
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3,
};
using TFontStyles = unsigned;

enum class TFontPitch { fpDefault, fpVariable, fpFixed };
// How glyphs are drawn: fqDefault and fqAntialiased smooth their edges, fqNonAntialiased
// draws every pixel fully on or off.
enum class TFontQuality { fqDefault, fqNonAntialiased, fqAntialiased };

// A font as the toolkit's controls carry it. A negative Height is the character height in
// pixels (Size in points at PixelsPerInch), a positive one the height of the whole cell.
class TFont : public TGraphicsObject {
public:
    TFont();
    // Takes over every value of source and notifies once when something changed.
    void Assign(const TFont& source);

    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& name); // an empty name is ignored
    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int size);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int pixelsPerInch);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);
    TFontQuality Quality() const { return quality_; }
    void SetQuality(TFontQuality quality);

private:
    AnsiString name_;
    int height_ = -11;
    int pixelsPerInch_ = 96;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
    TFontPitch pitch_ = TFontPitch::fpDefault;
    TFontQuality quality_ = TFontQuality::fqDefault;
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

class TPen : public TGraphicsObject {
public:
    void Assign(const TPen& source);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width); // values below 1 become 1
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = TPenStyle::psSolid;
};

// bsClear leaves the background alone: no fill, and text drawn without a background.
enum class TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
public:
    void Assign(const TBrush& source);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = TBrushStyle::bsSolid;
};

// ---------------------------------------------------------------------------------------------
// Bitmaps

class TCanvas;
class TFontFace;
struct TGlyph;
struct TTextRun;

// pf1bit holds black and white, pf4bit the sixteen standard colours (other colours become the
// nearest of them); the other formats hold every colour.
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };
// The colours a pixel of the format can take: black and white for pf1bit, the sixteen standard
// colours for pf4bit, an empty list (every colour) for the other formats.
const std::vector<TColor>& PixelFormatPalette(TPixelFormat pixelFormat);
// tmAuto: the transparent colour is the lower-left pixel; tmFixed: the one set explicitly.
enum class TTransparentMode { tmAuto, tmFixed };

// A picture in memory: Width x Height pixels, each an RGB TColor, with its own canvas.
class TBitmap : public TGraphicsObject {
public:
    TBitmap();
    ~TBitmap() override;
    // Copies the picture and its settings; nullptr empties the bitmap.
    void Assign(const TBitmap* source);

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width);
    void SetHeight(int height);
    // Keeps the pixels that stay inside; new pixels are black.
    void SetSize(int width, int height);
    bool Empty() const { return width_ == 0 || height_ == 0; }

    TPixelFormat PixelFormat() const { return pixelFormat_; }
    // Changing to pf1bit or pf4bit maps every pixel to the nearest colour the format holds.
    void SetPixelFormat(TPixelFormat pixelFormat);

    // Pixel at (x, y) as an RGB colour; clNone outside the picture.
    TColor Pixel(int x, int y) const;
    // Stores the RGB value of ColorToRGB(color), mapped to the pixel format; ignored outside
    // the picture.
    void SetPixel(int x, int y, TColor color);
    // The pixels of row y, Width of them, left to right.
    const TColor* ScanLine(int y) const;

    // Whether Draw leaves the pixels of TransparentColor out.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode);
    // tmAuto: the lower-left pixel (clDefault for an empty bitmap); tmFixed: the colour set.
    TColor TransparentColor() const;
    // Stores the colour and switches to tmFixed.
    void SetTransparentColor(TColor color);

    TCanvas* Canvas();

    // Replaces the picture by the registered resource of that name (raises EResNotFound).
    void LoadFromResourceName(const AnsiString& name);
    // PNG files; failures raise EInvalidGraphic (bad picture) or EInOutError (file).
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

private:
    // A canvas drawing on the bitmap notifies through Changed.
    friend class TCanvas;

    int width_ = 0;
    int height_ = 0;
    std::vector<TColor> pixels_;
    TPixelFormat pixelFormat_ = TPixelFormat::pfDevice;
    bool transparent_ = false;
    TTransparentMode transparentMode_ = TTransparentMode::tmAuto;
    TColor transparentColor_ = clDefault;
    std::unique_ptr<TCanvas> canvas_;
};

// Registers a bitmap picture under a name (without regard to case), as the module's built-in
// pictures are kept: each row is a string of keys, one per pixel, each key standing for the
// colour the legend gives it. Raises EInvalidGraphic for ragged rows or a key without colour.
void RegisterBitmapResource(const AnsiString& name, TPixelFormat pixelFormat,
                            const std::vector<std::string>& rows,
                            const std::vector<std::pair<char, TColor>>& legend);

// ---------------------------------------------------------------------------------------------
// Canvas

// DrawText format flags.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;

// Vertical metrics and character widths of the canvas's font, in pixels.
struct TTextMetric {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};

// Draws on a target bitmap with its Font, Pen and Brush. Canvas coordinates are shifted by
// Origin on the bitmap, and nothing is drawn outside ClipRect or the bitmap. Without a target
// the canvas still measures text. Text is in the code page of the font's character set.
class TCanvas {
public:
    explicit TCanvas(TBitmap* target = nullptr);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBitmap* Target() const { return target_; }
    // Points the canvas at another bitmap; origin and clipping are reset.
    void SetTarget(TBitmap* target);

    TFont* Font() { return &font_; }
    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }

    // Where canvas point (0, 0) lies on the target bitmap.
    TPoint Origin() const { return origin_; }
    void SetOrigin(TPoint origin);
    // The part of the canvas drawn on, in canvas coordinates: the target's area, narrowed by
    // SetClipRect.
    TRect ClipRect() const;
    void SetClipRect(const TRect& rect);

    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint position) { penPos_ = position; }
    void MoveTo(int x, int y);
    // A line with the pen from PenPos to (x, y), not including (x, y); PenPos becomes (x, y).
    void LineTo(int x, int y);

    // Fills the rectangle with the brush (right and bottom edges excluded).
    void FillRect(const TRect& rect);
    // A one-pixel border inside the rectangle in the brush colour.
    void FrameRect(const TRect& rect);
    // Border with the pen, inside filled with the brush.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect);

    TColor Pixels(int x, int y) const; // clNone outside the clipping area
    void SetPixels(int x, int y, TColor color);

    // Text whose cell's top-left corner is (x, y), on the brush colour unless the brush is
    // bsClear; PenPos moves to the end of the text.
    void TextOut(int x, int y, const AnsiString& text);
    // TextOut clipped to rect.
    void TextRect(const TRect& rect, int x, int y, const AnsiString& text);
    int TextWidth(const AnsiString& text);
    int TextHeight(const AnsiString& text);
    TSize TextExtent(const AnsiString& text);
    TTextMetric TextMetrics();

    // Draws text formatted in rect and returns the height of the text. Without DT_NOPREFIX "&"
    // underlines the next character and "&&" gives "&". Without DT_SINGLELINE the text is
    // broken into lines at CR, LF and CRLF; DT_VCENTER and DT_BOTTOM act on single lines only.
    // DT_CALCRECT draws nothing and sets rect's right and bottom to fit the text.
    int DrawText(const AnsiString& text, TRect& rect, unsigned format);

    // A dotted border, drawn by inverting pixels, so a second call erases it.
    void DrawFocusRect(const TRect& rect);
    // The bitmap with its top-left corner at (x, y); transparent pixels left out when the bitmap
    // is Transparent.
    void Draw(int x, int y, const TBitmap* graphic);
    // Copies source of canvas onto dest of this canvas, stretching when the sizes differ.
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    // Copies source of bitmap onto dest, with every pixel of color replaced by the brush colour.
    void BrushCopy(const TRect& dest, const TBitmap* bitmap, const TRect& source, TColor color);

private:
    // The clipping area in target coordinates.
    TRect DeviceClip() const;
    // Pixel access in canvas coordinates, clipped.
    void PutPixel(int x, int y, TColor rgb);
    TColor GetPixel(int x, int y) const;
    // Fills the clipped part of rect (canvas coordinates) with color.
    void FillArea(const TRect& rect, TColor color);
    // A border of width pixels just inside rect.
    void FrameBorder(const TRect& rect, int width, TColor color);
    // Copies source onto dest, stretching; sourcePixel gives the colour of a source pixel, or
    // clNone to leave it out.
    void Blit(const TRect& dest, const TRect& source,
              const std::function<TColor(int x, int y)>& sourcePixel);
    // Tells the target that it was drawn on.
    void Changed();

    // Text drawing (CanvasText.cpp).
    TFontFace& CurrentFace();
    bool Antialiased() const;
    // The text's characters, decoded in the code page of the font's character set.
    TTextRun PlainRun(const AnsiString& text) const;
    int RunWidth(const TTextRun& run);
    // One line of text with its cell's top-left corner at (x, y); opaque fills the cell with
    // the brush colour first.
    void DrawRun(int x, int y, const TTextRun& run, bool opaque);
    void DrawGlyph(const TGlyph& glyph, int penX, int baseline, TColor ink);
    // Runs draw with the clipping area narrowed to rect, and restores it afterwards.
    void DrawClipped(const TRect& rect, const std::function<void()>& draw);

    TBitmap* target_ = nullptr;
    TFont font_;
    TPen pen_;
    TBrush brush_;
    TPoint origin_;
    TRect clipRect_;
    bool clipped_ = false;
    TPoint penPos_;
};
