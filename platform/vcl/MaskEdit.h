// TMaskEdit: a one-line editor whose text follows an edit mask.
#pragma once

#include "platform/vcl/Edit.h"
#include "platform/vcl/EditMask.h"

// With a mask, the editor shows EditText (input positions blank or typed, literals in place)
// and Text is EditText as the mask's second field says (see TEditMask). Without a mask it is
// a plain editor.
class TCustomMaskEdit : public TCustomEdit {
public:
    explicit TCustomMaskEdit(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    const AnsiString& EditMask() const { return editMask_; }
    // Keeps the text the editor held, reformatted under the new mask.
    void SetEditMask(const AnsiString& mask);
    bool IsMasked() const { return !mask_.Empty(); }
    // The text as shown, with blank characters.
    AnsiString EditText() const;
    void SetEditText(const AnsiString& editText);
    // The text as the mask gives it (what Text holds while masked).
    AnsiString MaskedText() const;

protected:
    AnsiString DisplayText() const override;
    bool TypeChar(char key) override;
    void TextChanged() override;

private:
    AnsiString editMask_;
    TEditMask mask_;
    AnsiString editText_;
    bool formatting_ = false;
};

class TMaskEdit : public TCustomMaskEdit {
public:
    explicit TMaskEdit(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
