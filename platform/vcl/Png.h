// Reading and writing a TBitmap as a PNG file.
#pragma once

#include "platform/vcl/Graphics.h"

#include <string>

// pf1bit, pf4bit and pf8bit pictures of at most 256 colours are written with a palette, pf32bit
// with an opaque alpha channel, the others as RGB. Raises EInvalidGraphic for an empty bitmap
// and EInOutError when the file cannot be written.
void WritePng(const TBitmap& bitmap, const std::string& path);

// Replaces the bitmap by the file's picture. A palette picture becomes pf1bit, pf4bit or pf8bit
// by the colours it uses, one with alpha pf32bit (composited on white), any other pf24bit.
// Raises EInvalidGraphic for a file that is not a PNG picture and EInOutError when it cannot be
// read.
void ReadPng(TBitmap& bitmap, const std::string& path);
