// TBitCheckBox: a three-state check box drawn from a bitmap per state and its caption.
#pragma once

#include "platform/vcl/CustomControl.h"

#include <memory>

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
const TEnumInfo& EnumTypeInfo(TCheckBoxState);

// Each state has its own glyph bitmap of one or two cells side by side (the second cell is the
// disabled look). A new box shows the built-in bitmaps CHECKED, GRAYED and UNCHECKED; the
// glyphs are never written to stored forms, so a box read from one shows them too.
class TBitCheckBox : public TCustomControl {
public:
    explicit TBitCheckBox(TComponent* owner);
    ~TBitCheckBox() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Setting the state repaints; it calls no event.
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState state);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    // Whether a click on an unchecked box goes to cbGrayed.
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool allowGrayed) { allowGrayed_ = allowGrayed; }
    // taRightJustify: glyph at the left, caption to its right; taLeftJustify: caption at the
    // left, glyph at the right edge.
    TLeftRight Alignment() const { return alignment_; }
    void SetAlignment(TLeftRight alignment);

    // Setting copies the bitmap (nullptr brings back the built-in picture of the state) and,
    // when the width is a whole multiple of the height, takes the cell count from it.
    TBitmap* CheckedGlyph() const { return Glyph(cbChecked); }
    void SetCheckedGlyph(const TBitmap* glyph) { SetGlyph(cbChecked, glyph); }
    TBitmap* GrayedGlyph() const { return Glyph(cbGrayed); }
    void SetGrayedGlyph(const TBitmap* glyph) { SetGlyph(cbGrayed, glyph); }
    TBitmap* UncheckedGlyph() const { return Glyph(cbUnchecked); }
    void SetUncheckedGlyph(const TBitmap* glyph) { SetGlyph(cbUnchecked, glyph); }
    // 1 or 2; other values are brought into that range.
    int CheckedNumGlyphs() const { return NumGlyphs(cbChecked); }
    void SetCheckedNumGlyphs(int count) { SetNumGlyphs(cbChecked, count); }
    int GrayedNumGlyphs() const { return NumGlyphs(cbGrayed); }
    void SetGrayedNumGlyphs(int count) { SetNumGlyphs(cbGrayed, count); }
    int UncheckedNumGlyphs() const { return NumGlyphs(cbUnchecked); }
    void SetUncheckedNumGlyphs(int count) { SetNumGlyphs(cbUnchecked, count); }

    // Unchecked goes to grayed (with AllowGrayed) or checked, checked to unchecked, grayed to
    // checked.
    virtual void Toggle();
    // Toggles, calls OnClick and takes the focus.
    void Click() override;

protected:
    void Paint() override;
    // The space bar clicks the box (after OnKeyPress, which may change the key).
    void KeyPress(char& key) override;
    // The caption's accelerator focuses the box and toggles it, without a click.
    void WndProc(TMessage& message) override;
    void FontChanged() override;
    void Ctl3DChanged() override;

private:
    struct TStateGlyph {
        std::unique_ptr<TBitmap> Bitmap;
        int NumGlyphs = 1;
    };

    TBitmap* Glyph(TCheckBoxState state) const { return glyphs_[state].Bitmap.get(); }
    void SetGlyph(TCheckBoxState state, const TBitmap* glyph);
    int NumGlyphs(TCheckBoxState state) const { return glyphs_[state].NumGlyphs; }
    void SetNumGlyphs(TCheckBoxState state, int count);
    // The caption's rectangle as Paint lays it out for a glyph cell of that width.
    TRect CaptionRect(int cellWidth);
    void DrawCaption(TCanvas& canvas, TRect rect);
    void DrawGlyph(TCanvas& canvas);

    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TLeftRight alignment_ = taRightJustify;
    TStateGlyph glyphs_[3];
};
