// A glyph library for the tests: pictures of chosen sizes, a refusal, a picture without height
// and a failure, and a count of the pictures asked for.
#include "platform/os/DynamicLibrary.h"
#include "platform/vcl/Graphics.h"

#include <stdexcept>

namespace {

int loadBmpCalls = 0;

} // namespace

// Glyphs 1 to 5:
//   1: two cells of 23 x 23 (46 x 23);   2: one cell of 23 x 23;   3: refused (false);
//   4: a picture without height;          5: the library fails (throws).
extern "C" VANTREL_EXPORT int GetMaxBmpID() {
    return 5;
}

extern "C" VANTREL_EXPORT bool LoadBmp(TBitmap* bitmap, int number) {
    ++loadBmpCalls;
    switch (number) {
    case 1:
        bitmap->SetSize(46, 23);
        return true;
    case 2:
        bitmap->SetSize(23, 23);
        return true;
    case 4:
        bitmap->SetSize(10, 0);
        return true;
    case 5:
        throw std::runtime_error("glyph 5 is broken");
    default:
        return false;
    }
}

extern "C" VANTREL_EXPORT int LoadBmpCalls() {
    return loadBmpCalls;
}
