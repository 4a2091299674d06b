// TGSpeedButton: a speed button whose picture comes by number from the glyph library.
#pragma once

#include "platform/vcl/SpeedButton.h"

// A stored form keeps only GlyphIndex (the picture itself is not stored); setting the number
// fetches the picture again. A button whose picture is not available shows its number.
class TGSpeedButton : public TSpeedButton {
public:
    explicit TGSpeedButton(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // 0 means no picture. Errors of the library, and a picture without height, are reported
    // in the message box "读取 BMP 发生错误"; the number is kept in any case.
    int GlyphIndex() const { return glyphIndex_; }
    void SetGlyphIndex(int index);
    // A number kept with the button; nothing in the button acts on it.
    int HintIndex() const { return hintIndex_; }
    void SetHintIndex(int index) { hintIndex_ = index; }

private:
    // Loads picture number index, or clears the glyph when the library has no such number.
    void FetchGlyph(int index);

    int glyphIndex_ = 0;
    int hintIndex_ = 0;
};
