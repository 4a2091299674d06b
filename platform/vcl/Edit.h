// TEdit: a one-line text editor.
#pragma once

#include "platform/vcl/Form.h"
#include "platform/vcl/WinControl.h"

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
const TEnumInfo& EnumTypeInfo(TEditCharCase);

// Typing (WM_CHAR) inserts printable characters at the caret and backspace removes the one
// before it; every change of the text runs Change, which calls OnChange.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase charCase);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);

    // The caret (SelStart) and the selected text after it (SelLength).
    int SelStart() const { return selStart_; }
    void SetSelStart(int start);
    int SelLength() const { return selLength_; }
    void SetSelLength(int length);
    void SelectAll();
    void Clear() { SetText(""); }

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void TextChanged() override;
    void KeyPress(char& key) override;
    void DoEnter() override;
    void Paint() override;
    bool WantsChars() const override { return true; }
    // The text as shown (password characters, mask blanks).
    virtual AnsiString DisplayText() const;
    // Applies a typed character to the text; false when the editor refuses it.
    virtual bool TypeChar(char key);

private:
    bool autoSelect_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    TEditCharCase charCase_ = ecNormal;
    int maxLength_ = 0;
    bool readOnly_ = false;
    char passwordChar_ = '\0';
    int selStart_ = 0;
    int selLength_ = 0;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
