// TListBox: a list of items, in three styles.
#pragma once

#include "platform/vcl/Form.h"
#include "platform/vcl/ItemList.h"
#include "platform/vcl/WinControl.h"

#include <memory>

// Declares a list box that owns its items and tracks one selected index. Callers edit the lines
// through the pointer from Items(), and the private ItemsChanged brings order, selection and
// display up to date. TCustomListBox holds the state and behaviour, while TListBox adds the
// published property table.
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
const TEnumInfo& EnumTypeInfo(TListBoxStyle);

// ItemIndex is the selected item (-1: none); when the items change, the selection is kept
// while the selected line still holds the same text.
class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle style);
    TStrings* Items() const { return items_.get(); }
    // Assigns into the existing list rather than replacing it, so the change callback and pointers
    // from Items() stay in place.
    void SetItems(const TStrings& items) { items_->Assign(items); }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multiSelect) { multiSelect_ = multiSelect; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

protected:
    void Paint() override;

private:
    void ItemsChanged();

    TListBoxStyle style_ = lbStandard;
    std::unique_ptr<TItemList> items_;
    int itemIndex_ = -1;
    // Text of the line at itemIndex_, empty when nothing is selected.
    AnsiString selectedText_;
    // A lower limit for the row height: Paint uses the text height when that is larger.
    int itemHeight_ = 16;
    bool multiSelect_ = false;
    bool sorted_ = false;
    TBorderStyle borderStyle_ = bsSingle;
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
