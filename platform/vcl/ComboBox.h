// TComboBox: an editor with a drop-down list of items, in five styles.
#pragma once

#include "platform/vcl/ItemList.h"
#include "platform/vcl/WinControl.h"

#include <memory>

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
const TEnumInfo& EnumTypeInfo(TComboBoxStyle);

// ItemIndex is the selected item (-1: none); selecting puts the item's text in the editor.
// When the items change, the selection is kept while the selected line still holds the same
// text, and dropped otherwise.
class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    TStrings* Items() const { return items_.get(); }
    void SetItems(const TStrings& items) { items_->Assign(items); }
    int ItemIndex() const { return itemIndex_; }
    // Values outside the list select nothing.
    void SetItemIndex(int index);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int count) { dropDownCount_ = count; }
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;

protected:
    virtual void Change();
    void TextChanged() override;
    void Paint() override;

private:
    void ItemsChanged();

    TComboBoxStyle style_ = csDropDown;
    std::unique_ptr<TItemList> items_;
    int itemIndex_ = -1;
    AnsiString selectedText_;
    int dropDownCount_ = 8;
    int itemHeight_ = 16;
    int maxLength_ = 0;
    bool sorted_ = false;
    bool selecting_ = false;
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
