// TCanvas: text output, text measurement and formatted text.
#include "platform/vcl/Graphics.h"

#include "platform/vcl/FontEngine.h"

#include <algorithm>

// Characters to draw on one line, with the ones that are underlined as accelerators.
struct TTextRun {
    std::u32string Chars;
    // One entry for each entry of Chars; DrawRun and SplitLines index it without a check.
    std::vector<bool> Underlined;
};

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

std::u32string ToUtf32(std::string_view text, int codePage) {
    WideString wide = AnsiToWide(text, codePage);
    std::u32string result;
    for (size_t i = 0; i < wide.size(); ++i) {
        char16_t unit = wide[i];
        if (IsHighSurrogate(unit) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
            // The units D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate
            // without its partner falls through and is kept as a character of its own.
            result.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                             (wide[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        result.push_back(unit);
    }
    return result;
}

// "&x" underlines x, "&&" is one "&", and a final lone "&" is dropped.
TTextRun StripPrefixes(const std::u32string& text) {
    TTextRun run;
    for (size_t i = 0; i < text.size(); ++i) {
        bool prefix = text[i] == U'&';
        // The increment steps onto the character after the ampersand, which is then the one added.
        // The second half of "&&" is therefore never taken for a new prefix.
        if (prefix && ++i == text.size())
            break;
        run.Chars.push_back(text[i]);
        run.Underlined.push_back(prefix && text[i] != U'&');
    }
    return run;
}

// The run cut at CR, LF and CRLF.
std::vector<TTextRun> SplitLines(const TTextRun& run) {
    // Starting with one line means that empty text still counts as a line, and text ending in a
    // line break gets an empty last line. DrawText includes both in its height.
    std::vector<TTextRun> lines(1);
    for (size_t i = 0; i < run.Chars.size(); ++i) {
        char32_t c = run.Chars[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < run.Chars.size() && run.Chars[i + 1] == U'\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        lines.back().Chars.push_back(c);
        lines.back().Underlined.push_back(run.Underlined[i]);
    }
    return lines;
}

// A weighted mean where 127 rounds to the nearest value. Ink 0 over 200 at coverage 64 gives
// (38200 + 127) / 255 = 150, where plain division would give 149. Coverage 255 returns exactly to,
// and 0 exactly from.
int Mix(int to, int from, int coverage) {
    return (to * coverage + from * (255 - coverage) + 127) / 255;
}

TColor Blend(TColor background, TColor ink, int coverage) {
    return RGB(Mix(GetRValue(ink), GetRValue(background), coverage),
               Mix(GetGValue(ink), GetGValue(background), coverage),
               Mix(GetBValue(ink), GetBValue(background), coverage));
}

} // namespace

// Looks the face up from the present font settings at each call, so a change of name, height or
// style applies to the next text call.
TFontFace& TCanvas::CurrentFace() {
    TFontStyles style = font_.Style();
    return TFontEngine::Instance().Face(AnsiToUtf8(font_.Name()), font_.Height(),
                                        (style & fsBold) != 0, (style & fsItalic) != 0);
}

bool TCanvas::Antialiased() const {
    return font_.Quality() != TFontQuality::fqNonAntialiased;
}

TTextRun TCanvas::PlainRun(const AnsiString& text) const {
    TTextRun run;
    // The font's charset decides how the bytes are read, so the same string can yield other
    // characters after the charset changes.
    run.Chars = ToUtf32(text, CharsetCodePage(font_.Charset()));
    run.Underlined.assign(run.Chars.size(), false);
    return run;
}

// Adds up the advances with the same smoothing flag that DrawRun uses, so measured and drawn
// widths agree. Pairs of characters are not kerned.
int TCanvas::RunWidth(const TTextRun& run) {
    TFontFace& face = CurrentFace();
    int width = 0;
    for (char32_t c : run.Chars)
        width += face.Glyph(c, Antialiased()).Advance;
    return width;
}

void TCanvas::DrawGlyph(const TGlyph& glyph, int penX, int baseline, TColor ink) {
    for (int row = 0; row < glyph.Rows; ++row) {
        for (int column = 0; column < glyph.Width; ++column) {
            int coverage = glyph.Coverage[static_cast<size_t>(row) * glyph.Width + column];
            if (coverage == 0)
                continue;
            int x = penX + glyph.Left + column;
            // Top counts upwards from the baseline: with the baseline at 20 and Top at 9, the
            // first row lands on y = 11.
            int y = baseline - glyph.Top + row;
            // Full coverage needs no background, so the read is skipped. Elsewhere clNone marks a
            // pixel outside the clipping area, which must not be blended as if it were a colour.
            TColor background = coverage == 255 ? ink : GetPixel(x, y);
            if (background != clNone)
                PutPixel(x, y, Blend(background, ink, coverage));
        }
    }
}

// Here y is the top of the text cell, not the baseline. The background goes first, since it would
// otherwise cover the glyphs; underline and strike-out follow on top.
void TCanvas::DrawRun(int x, int y, const TTextRun& run, bool opaque) {
    TFontFace& face = CurrentFace();
    const TFontMetrics& metrics = face.Metrics();
    int width = RunWidth(run);
    if (opaque)
        FillArea({x, y, x + width, y + metrics.Ascent + metrics.Descent}, brush_.Color());

    TColor ink = ColorToRGB(font_.Color());
    int baseline = y + metrics.Ascent;
    int underline = baseline + metrics.UnderlineOffset;
    int penX = x;
    for (size_t i = 0; i < run.Chars.size(); ++i) {
        const TGlyph& glyph = face.Glyph(run.Chars[i], Antialiased());
        DrawGlyph(glyph, penX, baseline, ink);
        // Only this character's advance is underlined, while the font's own underline below spans
        // the whole run.
        if (run.Underlined[i])
            FillArea(
                {penX, underline, penX + glyph.Advance, underline + metrics.UnderlineThickness},
                ink);
        penX += glyph.Advance;
    }
    if ((font_.Style() & fsUnderline) != 0)
        FillArea({x, underline, x + width, underline + metrics.UnderlineThickness}, ink);
    if ((font_.Style() & fsStrikeOut) != 0) {
        int top = baseline - metrics.StrikeOutOffset;
        FillArea({x, top, x + width, top + metrics.StrikeOutThickness}, ink);
    }
}

void TCanvas::DrawClipped(const TRect& rect, const std::function<void()>& draw) {
    // The destructor puts the former clipping back even when draw throws, including the state of
    // having no clip rectangle.
    struct Restore {
        TCanvas& Canvas;
        TRect Rect;
        bool Clipped;
        ~Restore() {
            Canvas.clipRect_ = Rect;
            Canvas.clipped_ = Clipped;
        }
    } restore{*this, clipRect_, clipped_};
    TRect clip;
    // The former clipping still applies, so rect can only narrow the area. ClipRect gives it in
    // canvas coordinates, the same as rect.
    IntersectRect(clip, ClipRect(), rect);
    SetClipRect(clip);
    draw();
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    TTextRun run = PlainRun(text);
    DrawRun(x, y, run, brush_.Style() != TBrushStyle::bsClear);
    // The pen ends at the right edge of the text, so text 30 pixels wide drawn at x = 10 leaves it
    // at 40, with y unchanged.
    penPos_ = {x + RunWidth(run), y};
    Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const AnsiString& text) {
    // An opaque brush fills the whole rectangle, not only the text's cell.
    FillRect(rect);
    // Drawn without a background, because the fill above has already supplied it.
    DrawClipped(rect, [&] { DrawRun(x, y, PlainRun(text), false); });
    Changed();
}

int TCanvas::TextWidth(const AnsiString& text) {
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(const AnsiString& text) {
    return TextExtent(text).cy;
}

// The height comes from the font alone, so empty text has width 0 and a full line's height. Line
// breaks are not split here, unlike in DrawText.
TSize TCanvas::TextExtent(const AnsiString& text) {
    const TFontMetrics& metrics = CurrentFace().Metrics();
    return {RunWidth(PlainRun(text)), metrics.Ascent + metrics.Descent};
}

TTextMetric TCanvas::TextMetrics() {
    const TFontMetrics& metrics = CurrentFace().Metrics();
    TTextMetric result;
    result.tmHeight = metrics.Ascent + metrics.Descent;
    result.tmAscent = metrics.Ascent;
    result.tmDescent = metrics.Descent;
    result.tmInternalLeading = metrics.InternalLeading;
    result.tmAveCharWidth = metrics.AveCharWidth;
    result.tmMaxCharWidth = metrics.MaxCharWidth;
    return result;
}

int TCanvas::DrawText(const AnsiString& text, TRect& rect, unsigned format) {
    TTextRun run = PlainRun(text);
    // Prefixes go before measuring, so the dropped ampersands take up no width.
    if ((format & DT_NOPREFIX) == 0)
        run = StripPrefixes(run.Chars);
    std::vector<TTextRun> lines =
        (format & DT_SINGLELINE) != 0 ? std::vector<TTextRun>{run} : SplitLines(run);
    const TFontMetrics& metrics = CurrentFace().Metrics();
    int lineHeight = metrics.Ascent + metrics.Descent;
    int height = lineHeight * static_cast<int>(lines.size());
    // Measuring only: Right and Bottom are moved to fit the widest line and all lines, Left and
    // Top stay, and nothing is drawn.
    if ((format & DT_CALCRECT) != 0) {
        int width = 0;
        for (const TTextRun& line : lines)
            width = std::max(width, RunWidth(line));
        rect.Right = rect.Left + width;
        rect.Bottom = rect.Top + height;
        return height;
    }

    int top = rect.Top;
    if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0)
        top = rect.Top + (rect.Height() - lineHeight) / 2;
    else if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0)
        top = rect.Bottom - lineHeight;
    auto drawLines = [&] {
        for (size_t i = 0; i < lines.size(); ++i) {
            // Each line is aligned by its own width, and centring wins if both flags are given. A
            // centred line wider than rect starts left of it and is cut unless DT_NOCLIP is set.
            int left = rect.Left;
            if ((format & DT_CENTER) != 0)
                left = rect.Left + (rect.Width() - RunWidth(lines[i])) / 2;
            else if ((format & DT_RIGHT) != 0)
                left = rect.Right - RunWidth(lines[i]);
            DrawRun(left, top + static_cast<int>(i) * lineHeight, lines[i],
                    brush_.Style() != TBrushStyle::bsClear);
        }
    };
    if ((format & DT_NOCLIP) != 0)
        drawLines();
    else
        DrawClipped(rect, drawLines);
    Changed();
    // The height of all lines, even when part of them falls outside rect.
    return height;
}
