// TListItem and TListItems: the rows of a list view, with captions, sub-items and selection.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/rtl/StringList.h"

#include <memory>
#include <vector>

class TCustomListView;
class TListItems;

enum TItemChange { ctText, ctImage, ctState };

// A row: its caption (column 0), its sub-items (columns 1, 2 ...) and its selection.
class TListItem : public TPersistent {
public:
    explicit TListItem(TListItems* owner);
    ~TListItem() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TListItems* Owner() const { return owner_; }
    TCustomListView* ListView() const;
    int Index() const;

    const AnsiString& Caption() const { return caption_; }
    // The list's OnChanging may refuse the change; OnChange hears of it.
    void SetCaption(const AnsiString& caption);
    TStrings* SubItems() const { return subItems_.get(); }
    void SetSubItems(const TStrings& subItems) { subItems_->Assign(subItems); }
    bool Selected() const { return selected_; }
    // In a single-selection list, selecting an item unselects the others. The list's
    // OnChanging may refuse; OnChange and OnSelectItem hear of the change.
    void SetSelected(bool selected);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    void* Data = nullptr;

    void Delete();
    void Assign(const TPersistent& source) override;

private:
    friend class TListItems;
    void SubItemsChanged();

    TListItems* owner_;
    AnsiString caption_;
    std::unique_ptr<TStringList> subItems_;
    bool selected_ = false;
    int imageIndex_ = -1;
};

class TListItems : public TPersistent {
public:
    explicit TListItems(TCustomListView* owner) : owner_(owner) {}
    ~TListItems() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TCustomListView* Owner() const { return owner_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // Index errors raise EListError.
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    int IndexOf(const TListItem* item) const;
    TListItem* Add();
    TListItem* Insert(int index);
    // The list's OnDeletion hears of each item before it goes.
    void Delete(int index);
    void Clear();
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // Copies the captions, sub-items and selection of another list's items.
    void Assign(const TPersistent& source) override;

private:
    friend class TListItem;
    friend class TCustomListView;
    void ItemChanged(TListItem* item);
    std::vector<std::unique_ptr<TListItem>>& Storage() { return items_; }

    TCustomListView* owner_;
    std::vector<std::unique_ptr<TListItem>> items_;
    int updateCount_ = 0;
};
