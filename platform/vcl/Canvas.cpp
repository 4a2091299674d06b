// TCanvas: clipping, pixels, lines, rectangles, focus rectangles and bitmap copies.
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// On and off runs of the pen styles, in pixels; an empty pattern draws every pixel.
std::span<const int> PenPattern(TPenStyle style) {
    // Entries at even positions are drawn and those at odd positions are gaps, so a pattern needs
    // an even number of entries to alternate across its repeats.
    static constexpr std::array kDash = {18, 6};
    static constexpr std::array kDot = {3, 3};
    static constexpr std::array kDashDot = {9, 6, 3, 6};
    static constexpr std::array kDashDotDot = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case TPenStyle::psDash:
        return kDash;
    case TPenStyle::psDot:
        return kDot;
    case TPenStyle::psDashDot:
        return kDashDot;
    case TPenStyle::psDashDotDot:
        return kDashDotDot;
    default:
        return {};
    }
}

// Whether the pixel at step of a line lies on an "on" run of the pattern.
bool PatternOn(std::span<const int> pattern, int step) {
    if (pattern.empty())
        return true;
    int period = 0;
    for (int run : pattern)
        period += run;
    // With the dash-dot pattern the period is 24, so step 40 gives position 16. Taking off 9 and
    // then 6 leaves 1, which lies in the run of 3 at index 2; that index is even, so the pixel is
    // drawn.
    int position = step % period;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (position < pattern[i])
            return i % 2 == 0;
        position -= pattern[i];
    }
    return false;
}

} // namespace

TCanvas::TCanvas(TBitmap* target) : target_(target) {}

// Origin and clipping belong to the former target and are reset. Pen, brush, font and pen position
// carry over.
void TCanvas::SetTarget(TBitmap* target) {
    target_ = target;
    origin_ = {};
    clipRect_ = {};
    clipped_ = false;
}

void TCanvas::SetOrigin(TPoint origin) {
    origin_ = origin;
}

// The visible area in bitmap coordinates. The clip rectangle is kept in canvas coordinates and
// shifted here at each use, so a later SetOrigin moves it along. Without a target the result is
// empty, which is what keeps PutPixel, GetPixel and FillArea from touching a null target_.
TRect TCanvas::DeviceClip() const {
    if (target_ == nullptr)
        return {};
    TRect area = {0, 0, target_->Width(), target_->Height()};
    if (!clipped_)
        return area;
    TRect clip = clipRect_;
    OffsetRect(clip, origin_.X, origin_.Y);
    TRect result;
    IntersectRect(result, area, clip);
    return result;
}

// The same area moved back to canvas coordinates, so that it can be combined with rectangles given
// by callers.
TRect TCanvas::ClipRect() const {
    TRect clip = DeviceClip();
    OffsetRect(clip, -origin_.X, -origin_.Y);
    return clip;
}

// Replaces the former clip rather than narrowing it; DrawClipped does the intersection itself.
void TCanvas::SetClipRect(const TRect& rect) {
    clipRect_ = rect;
    clipped_ = true;
}

// Expects a resolved RGB value: callers convert system colours with ColorToRGB first.
void TCanvas::PutPixel(int x, int y, TColor rgb) {
    TPoint device = {x + origin_.X, y + origin_.Y};
    if (PtInRect(DeviceClip(), device))
        target_->SetPixel(device.X, device.Y, rgb);
}

// Pixels outside the clipping area read as clNone even where the bitmap has a pixel. DrawGlyph,
// CopyRect and DrawFocusRect rely on this to leave them out.
TColor TCanvas::GetPixel(int x, int y) const {
    TPoint device = {x + origin_.X, y + origin_.Y};
    if (!PtInRect(DeviceClip(), device))
        return clNone;
    return target_->Pixel(device.X, device.Y);
}

void TCanvas::FillArea(const TRect& rect, TColor color) {
    TRect device = rect;
    OffsetRect(device, origin_.X, origin_.Y);
    TRect area;
    // Clipping happens once for the whole rectangle, so the loops visit visible pixels only and
    // can write to the target directly.
    if (!IntersectRect(area, device, DeviceClip()))
        return;
    TColor rgb = ColorToRGB(color);
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            target_->SetPixel(x, y, rgb);
}

void TCanvas::Changed() {
    if (target_ != nullptr)
        target_->Changed();
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    TPoint from = penPos_;
    // The pen moves before the style is checked, so an invisible line still sets the start of the
    // next one.
    penPos_ = {x, y};
    if (pen_.Style() == TPenStyle::psClear)
        return;
    std::span<const int> pattern = PenPattern(pen_.Style());
    int width = pen_.Width();
    int dx = std::abs(x - from.X);
    // Kept negative, so that error sums both axes and one comparison per axis decides whether to
    // step along it.
    int dy = -std::abs(y - from.Y);
    int stepX = from.X < x ? 1 : -1;
    int stepY = from.Y < y ? 1 : -1;
    int error = dx + dy;
    TPoint point = from;
    // The end point is not drawn. From (0,0) to (4,2), dx is 4, dy is -2 and error starts at 2;
    // the pixels drawn are (0,0), (1,1), (2,1) and (3,2). A line to its own start draws nothing.
    for (int step = 0; point != penPos_; ++step) {
        // A wide pen stamps a square at each step. Width 3 reaches one pixel to either side of the
        // point; width 2 covers the point and the next pixel to the right and below.
        if (PatternOn(pattern, step))
            FillArea(Bounds(point.X - (width - 1) / 2, point.Y - (width - 1) / 2, width, width),
                     pen_.Color());
        int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            point.X += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            point.Y += stepY;
        }
    }
    Changed();
}

void TCanvas::FillRect(const TRect& rect) {
    if (brush_.Style() == TBrushStyle::bsClear)
        return;
    FillArea(rect, brush_.Color());
    Changed();
}

void TCanvas::FrameBorder(const TRect& rect, int width, TColor color) {
    if (rect.IsEmpty())
        return;
    // The strips lie inside the rectangle and overlap at the corners, which does no harm as they
    // share one colour.
    FillArea({rect.Left, rect.Top, rect.Right, rect.Top + width}, color);
    FillArea({rect.Left, rect.Bottom - width, rect.Right, rect.Bottom}, color);
    FillArea({rect.Left, rect.Top, rect.Left + width, rect.Bottom}, color);
    FillArea({rect.Right - width, rect.Top, rect.Right, rect.Bottom}, color);
}

void TCanvas::FrameRect(const TRect& rect) {
    if (brush_.Style() == TBrushStyle::bsClear)
        return;
    FrameBorder(rect, 1, brush_.Color());
    Changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    Rectangle(TRect{left, top, right, bottom});
}

void TCanvas::Rectangle(const TRect& rect) {
    bool outlined = pen_.Style() != TPenStyle::psClear;
    int border = outlined ? pen_.Width() : 0;
    TRect inside = rect;
    // The fill stops where the border begins: for a 10 by 10 rectangle at 0 and a pen of width 2,
    // the brush covers pixels 2 to 7 both ways. With a clear pen it covers everything.
    InflateRect(inside, -border, -border);
    if (brush_.Style() != TBrushStyle::bsClear)
        FillArea(inside, brush_.Color());
    if (outlined)
        FrameBorder(rect, border, pen_.Color());
    Changed();
}

TColor TCanvas::Pixels(int x, int y) const {
    return GetPixel(x, y);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    PutPixel(x, y, ColorToRGB(color));
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    if (rect.IsEmpty())
        return;
    auto invert = [this](int x, int y) {
        // The dots sit on a checkerboard of the bitmap, so two rectangles that share an edge
        // dot it the same way.
        if ((x + origin_.X + y + origin_.Y) % 2 != 0)
            return;
        // Inverting the same dots again undoes the drawing, provided the target's format stores
        // both colours exactly.
        TColor pixel = GetPixel(x, y);
        if (pixel != clNone)
            PutPixel(x, y, pixel ^ 0xFFFFFF);
    };
    for (int x = rect.Left; x < rect.Right; ++x) {
        invert(x, rect.Top);
        // A rectangle one pixel high has a single row, and inverting it twice would erase it. The
        // same check guards a single column below.
        if (rect.Bottom - 1 > rect.Top)
            invert(x, rect.Bottom - 1);
    }
    // The rows above and below have already inverted the corners, so the sides leave them out.
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        invert(rect.Left, y);
        if (rect.Right - 1 > rect.Left)
            invert(rect.Right - 1, y);
    }
    Changed();
}

void TCanvas::Blit(const TRect& dest, const TRect& source,
                   const std::function<TColor(int, int)>& sourcePixel) {
    // Besides skipping useless work, this keeps the divisions by the height and width of dest from
    // dividing by zero.
    if (dest.IsEmpty() || source.IsEmpty())
        return;
    for (int y = dest.Top; y < dest.Bottom; ++y) {
        int sourceY = source.Top + (y - dest.Top) * source.Height() / dest.Height();
        for (int x = dest.Left; x < dest.Right; ++x) {
            // Scaling picks one source pixel without blending. Stretching 2 pixels to 4 reads
            // source columns 0, 0, 1, 1; shrinking 4 to 2 reads columns 0 and 2.
            int sourceX = source.Left + (x - dest.Left) * source.Width() / dest.Width();
            TColor pixel = sourcePixel(sourceX, sourceY);
            // clNone from the callback means "leave the destination alone"; Draw, CopyRect and
            // BrushCopy all use it for their see-through pixels.
            if (pixel != clNone)
                PutPixel(x, y, pixel);
        }
    }
    Changed();
}

void TCanvas::Draw(int x, int y, const TBitmap* graphic) {
    if (graphic == nullptr || graphic->Empty())
        return;
    // For an opaque bitmap the key is clNone, which no pixel inside the bitmap holds, so nothing
    // is left out.
    TColor transparent = graphic->Transparent() ? ColorToRGB(graphic->TransparentColor()) : clNone;
    Blit(Bounds(x, y, graphic->Width(), graphic->Height()),
         {0, 0, graphic->Width(), graphic->Height()}, [graphic, transparent](int sx, int sy) {
             TColor pixel = graphic->Pixel(sx, sy);
             return pixel == transparent ? clNone : pixel;
         });
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
    if (canvas == nullptr || source.IsEmpty())
        return;
    // The source is taken first, so a copy within one canvas reads no pixel it has written.
    // Pixels outside the source canvas's clipping area are clNone and left out.
    std::vector<TColor> copy;
    // Row by row from the top left of source, the order in which the index in the callback below
    // reads the copy.
    for (int y = source.Top; y < source.Bottom; ++y)
        for (int x = source.Left; x < source.Right; ++x)
            copy.push_back(canvas->GetPixel(x, y));
    Blit(dest, source, [&copy, &source](int sx, int sy) {
        return copy[static_cast<size_t>(sy - source.Top) * source.Width() + (sx - source.Left)];
    });
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap* bitmap, const TRect& source,
                        TColor color) {
    if (bitmap == nullptr)
        return;
    TColor replaced = ColorToRGB(color);
    // Under a clear brush the replaced pixels become clNone, so they are left out instead of
    // painted.
    TColor brush = brush_.Style() == TBrushStyle::bsClear ? clNone : ColorToRGB(brush_.Color());
    Blit(dest, source, [bitmap, replaced, brush](int sx, int sy) {
        TColor pixel = bitmap->Pixel(sx, sy);
        return pixel == replaced ? brush : pixel;
    });
}
