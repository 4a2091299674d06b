// TGSpeedButton: a speed button whose picture comes by number from the glyph library.
#include "ui/GSpdBtn.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/os/MessageBox.h"
#include "platform/vcl/GraphicsInfo.h"
#include "ui/GlyphLibrary.h"

// Turns a number into a picture. SetGlyphIndex keeps the number and shows it as the caption, then
// FetchGlyph has the current library fill the button's own bitmap and empties the caption only
// once that has succeeded, so a number still showing means there is no usable picture.
const TClassInfo& TGSpeedButton::StaticClassInfo() {
    using C = TGSpeedButton;
    static const TClassInfo info = TPublished<C, TSpeedButton>("TGSpeedButton")
                                       .Property("GlyphIndex", &C::GlyphIndex, &C::SetGlyphIndex)
                                       .Default(0)
                                       .Property("HintIndex", &C::HintIndex, &C::SetHintIndex)
                                       .Default(0)
                                       .Property("Glyph", &C::Glyph, &C::SetGlyph)
                                       .NotStored();
    return info;
}

TGSpeedButton::TGSpeedButton(TComponent* owner) : TSpeedButton(owner) {}

void TGSpeedButton::SetGlyphIndex(int index) {
    // Setting the same number again does not fetch again, even if another library has been chosen
    // since.
    if (index == glyphIndex_)
        return;
    glyphIndex_ = index;
    SetCaption(IntToStr(index));
    // Whatever goes wrong while fetching is the user's to see; the button keeps the number.
    try {
        FetchGlyph(index);
    } catch (...) {
        ShowMessageBox(Ansi("读取 BMP 发生错误"), "Error", MB_OK | MB_ICONERROR);
    }
}

void TGSpeedButton::FetchGlyph(int index) {
    const TGlyphLibrary& library = TGlyphLibrary::Current();
    // With a highest number of 5, glyph 8 ends here without a message, and its number stays as the
    // caption.
    if (index == 0 || index > library.GetMaxBmpID())
        return SetGlyph(nullptr);
    if (!library.LoadBmp(Glyph(), index))
        return;
    // This must come before the division below; the exception ends in the message box of
    // SetGlyphIndex.
    if (Glyph()->Height() == 0)
        throw EInvalidGraphic("Glyph " + IntToStr(index) + " has no height");
    // A picture of 46 x 23 holds two square cells.
    SetNumGlyphs(Glyph()->Width() / Glyph()->Height());
    SetCaption("");
}
