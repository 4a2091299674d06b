// TGlyphLibrary: the suite's glyph library LdResD5.dll, found and loaded on first use.
#pragma once

#include "platform/os/DynamicLibrary.h"

#include <string>

class TBitmap;

// The file is looked for, in this order:
//   1. the path in the environment variable VANTREL_GLYPH_LIBRARY, when it is set and not
//      empty (then nowhere else);
//   2. "LdResD5.dll" in the directory of the module that holds this code (the program, or the
//      batch library that carries the interface components);
//   3. "LdResD5.dll" on the system's library search path (LD_LIBRARY_PATH, the run path).
// A library that cannot be found offers no glyphs: GetMaxBmpID gives 0 and LoadBmp false, so
// the buttons show their numbers.
class TGlyphLibrary {
public:
    // The library for the present value of VANTREL_GLYPH_LIBRARY; each library is loaded once
    // and stays loaded for the life of the process.
    static const TGlyphLibrary& Current();

    explicit TGlyphLibrary(const std::string& configuredPath);
    TGlyphLibrary(const TGlyphLibrary&) = delete;
    TGlyphLibrary& operator=(const TGlyphLibrary&) = delete;

    bool Loaded() const { return library_.Loaded(); }

    // The library's functions; errors the library raises reach the caller.
    int GetMaxBmpID() const;
    bool LoadBmp(TBitmap* bitmap, int number) const;

private:
    using TGetMaxBmpID = int (*)();
    using TLoadBmp = bool (*)(TBitmap* bitmap, int number);

    // Loads the configured file, or searches as the class comment says.
    bool LoadLibraryFile(const std::string& configuredPath);

    TDynamicLibrary library_;
    TGetMaxBmpID getMaxBmpID_ = nullptr;
    TLoadBmp loadBmp_ = nullptr;
};
