// Test support for the interface components: a shown form to put controls on, recorded
// message boxes, the choice of glyph library, mouse clicks and picture comparisons.
#pragma once

#include "platform/os/DynamicLibrary.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Graphics.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every message box shown while the object lives, as UTF-8 texts.
class TMessageBoxRecorder {
public:
    TMessageBoxRecorder();
    TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
    TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;
    ~TMessageBoxRecorder();

    std::vector<std::string> Texts;
};

// A shown form (so that its controls have windows and can take the focus), which records every
// message its window receives from WM_USER on.
class TTestForm {
public:
    TTestForm();
    TTestForm(const TTestForm&) = delete;
    TTestForm& operator=(const TTestForm&) = delete;

    template <class T>
    T* Add(TWinControl* parent = nullptr) {
        T* control = CreateComponent<T>(Form.get());
        control->SetParent(parent != nullptr ? parent : Form.get());
        return control;
    }

    struct TUserMessage {
        UINT Msg = 0;
        WPARAM WParam = 0;
        LPARAM LParam = 0;
    };

    TComponentPtr<TForm> Form;
    std::vector<TUserMessage> UserMessages;
};

// The glyph library of the tests (TestGlyphs.cpp), or a path where there is none.
class TTestGlyphLibrary {
public:
    TTestGlyphLibrary();
    // The number of pictures the library has been asked for so far.
    int LoadBmpCalls() const;

private:
    TScopedEnv path_;
    TDynamicLibrary library_;
};

class TMissingGlyphLibrary {
public:
    TMissingGlyphLibrary();

private:
    TScopedEnv path_;
};

// A press and release of the left button at (x, y) of the control's client area.
void MouseClick(TControl* control, int x, int y);

// The control drawn on a picture of its size.
std::unique_ptr<TBitmap> Picture(TControl* control);

// Whether the picture holds colour in the rectangle.
bool HasColorIn(const TBitmap& picture, const TRect& rect, TColor color);
