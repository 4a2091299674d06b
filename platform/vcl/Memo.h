// TMemo: a multi-line text editor whose text is also its list of lines.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/vcl/Edit.h"

#include <memory>

// Declares an editor that holds its content twice, as the Text of the base class and as a list of
// lines it owns. A change to either is carried over to the other, the list reporting through its
// change event and the text through TextChanged.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
const TEnumInfo& EnumTypeInfo(TScrollStyle);

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The lines; Text is the lines joined with line breaks, and each follows the other.
    TStrings* Lines() const { return lines_.get(); }
    // Copies the given lines into the memo's own list, which stays the same object; the list's
    // change event then updates Text.
    void SetLines(const TStrings& lines) { lines_->Assign(lines); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle scrollBars) { scrollBars_ = scrollBars; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool want) { wantReturns_ = want; }

protected:
    void TextChanged() override;
    void Paint() override;
    bool TypeChar(char key) override;

private:
    // Owned by the memo, so a pointer from Lines is valid only as long as the memo lives.
    std::unique_ptr<TStringList> lines_;
    TAlignment alignment_ = taLeftJustify;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
    bool wantReturns_ = true;
    // True while one side is being copied to the other, so that the copy does not start another
    // one back.
    bool syncing_ = false;
};

class TMemo : public TCustomMemo {
public:
    explicit TMemo(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
