// Test helpers: bitmaps filled with one colour and the bounds of what was drawn on them.
#pragma once

#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <memory>

// A pf24bit bitmap of the size, filled with color.
inline std::unique_ptr<TBitmap> FilledBitmap(int width, int height, TColor color) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(TPixelFormat::pf24bit);
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->FillRect({0, 0, width, height});
    return bitmap;
}

// The smallest rectangle holding every pixel that is not background; empty when there is none.
inline TRect InkBounds(const TBitmap& bitmap, TColor background) {
    TRect bounds = {bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.Pixel(x, y) == ColorToRGB(background))
                continue;
            bounds.Left = std::min(bounds.Left, x);
            bounds.Top = std::min(bounds.Top, y);
            bounds.Right = std::max(bounds.Right, x + 1);
            bounds.Bottom = std::max(bounds.Bottom, y + 1);
        }
    }
    return bounds.IsEmpty() ? TRect{} : bounds;
}

// Number of pixels of the bitmap that have exactly the colour.
inline int CountPixels(const TBitmap& bitmap, TColor color) {
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            count += bitmap.Pixel(x, y) == ColorToRGB(color) ? 1 : 0;
    return count;
}
