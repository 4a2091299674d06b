// The pictures of the glyph library, registered as bitmap resources named by their numbers.
#pragma once

#include "platform/rtl/AnsiString.h"

// The highest glyph number the library knows; numbers without a picture load nothing.
constexpr int kMaxGlyphNumber = 47;

// Registers every picture once; later calls do nothing.
void RegisterGlyphPictures();
// The resource name of a glyph number ("GLYPH8").
AnsiString GlyphResourceName(int number);
// Whether the library holds a picture for that number.
bool HasGlyphPicture(int number);
