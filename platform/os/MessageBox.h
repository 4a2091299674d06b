// Message boxes: one replaceable sink that every box goes through.
#pragma once

#include "platform/rtl/AnsiString.h"

#include <functional>

enum : unsigned {
    MB_OK = 0x0,
    MB_ICONERROR = 0x10,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40
};
enum : int { IDOK = 1 };

// Receives the text and caption (ANSI code page) and the style flags; returns the button chosen.
using TMessageBoxSink =
    std::function<int(const AnsiString& text, const AnsiString& caption, unsigned flags)>;

// Shows a box through the current sink. By default the text goes to standard error as one line.
int ShowMessageBox(const AnsiString& text, const AnsiString& caption = {}, unsigned flags = MB_OK);
// Installs a sink (an empty one restores the default) and returns the previous one.
TMessageBoxSink SetMessageBoxSink(TMessageBoxSink sink);
