// The two functions the glyph library exports: the highest glyph number and loading a picture.
#include "appserver/glyphs/GlyphPictures.h"

#include "platform/os/DynamicLibrary.h"
#include "platform/vcl/Graphics.h"

extern "C" VANTREL_EXPORT int GetMaxBmpID() {
    return kMaxGlyphNumber;
}

// Fills bitmap with the picture of that number: square cells side by side. False when the
// number has no picture or the picture cannot be built; nothing escapes through the C boundary.
extern "C" VANTREL_EXPORT bool LoadBmp(TBitmap* bitmap, int number) {
    if (bitmap == nullptr || !HasGlyphPicture(number))
        return false;
    try {
        RegisterGlyphPictures();
        bitmap->LoadFromResourceName(GlyphResourceName(number));
        return true;
    } catch (...) {
        return false;
    }
}
