// TListItem and TListItems: the rows of a list view, with captions, sub-items and selection.
#include "platform/vcl/ListItems.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/vcl/ListView.h"

#include <algorithm>

// Stores the rows of a list view and routes their changes to it. Caption and selection changes
// first ask the view for permission, then store, then report. Additions, removals and caption
// changes also pass through ItemChanged, which lets the view sort and repaint, unless BeginUpdate
// is holding that back until the matching EndUpdate.
const TClassInfo& TListItem::StaticClassInfo() {
    static const TClassInfo info = TPublished<TListItem, TPersistent>("TListItem");
    return info;
}

TListItem::TListItem(TListItems* owner)
    : owner_(owner), subItems_(std::make_unique<TStringList>()) {
    subItems_->OnChange = [this](TStringList&) { SubItemsChanged(); };
}

TListItem::~TListItem() {
    // Detached before the sub-items are destroyed, so they cannot call back into a dying row.
    subItems_->OnChange = nullptr;
}

TCustomListView* TListItem::ListView() const {
    return owner_->Owner();
}

int TListItem::Index() const {
    return owner_->IndexOf(this);
}

void TListItem::SetCaption(const AnsiString& caption) {
    if (caption == caption_ || !ListView()->CanChange(this, ctText))
        return;
    caption_ = caption;
    ListView()->Changed(this, ctText);
    // Runs after OnChange and may sort the list at once, so Index() can differ afterwards.
    owner_->ItemChanged(this);
}

void TListItem::SubItemsChanged() {
    ListView()->Changed(this, ctText);
}

void TListItem::SetSelected(bool selected) {
    if (selected == selected_ || !ListView()->CanChange(this, ctState))
        return;
    // The other rows are unselected first, so their events arrive before this row's own.
    if (selected)
        ListView()->Selecting(this, true);
    selected_ = selected;
    ListView()->Changed(this, ctState);
    if (ListView()->OnSelectItem)
        ListView()->OnSelectItem(ListView(), this, selected);
}

void TListItem::Delete() {
    // Destroys this object; nothing may use the item after the call.
    owner_->Delete(Index());
}

void TListItem::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TListItem*>(&source);
    if (other == nullptr)
        return TPersistent::Assign(source);
    // Caption and selection go through their setters, so events fire and may refuse them.
    SetCaption(other->caption_);
    subItems_->Assign(*other->subItems_);
    imageIndex_ = other->imageIndex_;
    // Only the pointer is copied, so both rows then refer to the same data.
    Data = other->Data;
    SetSelected(other->selected_);
}

const TClassInfo& TListItems::StaticClassInfo() {
    static const TClassInfo info = TPublished<TListItems, TPersistent>("TListItems");
    return info;
}

TListItems::~TListItems() = default;

TListItem* TListItems::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return items_[static_cast<size_t>(index)].get();
}

int TListItems::IndexOf(const TListItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
    // Index Count() is allowed and appends: with 3 rows, 0 to 3 are valid.
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    auto item = std::make_unique<TListItem>(this);
    // Taken before the move empties item; it stays valid even if ItemChanged sorts the row
    // elsewhere.
    TListItem* added = item.get();
    items_.insert(items_.begin() + index, std::move(item));
    ItemChanged(added);
    return added;
}

void TListItems::Delete(int index) {
    TListItem* item = Item(index);
    owner_->Deleting(item);
    // The position is looked up again because an OnDeletion handler may have moved the rows.
    items_.erase(items_.begin() + IndexOf(item));
    ItemChanged(nullptr);
}

void TListItems::Clear() {
    BeginUpdate();
    while (Count() > 0)
        Delete(Count() - 1);
    EndUpdate();
}

void TListItems::EndUpdate() {
    // Calls nest, and only the outermost one refreshes the view.
    if (--updateCount_ == 0)
        owner_->ItemsChanged();
}

void TListItems::ItemChanged(TListItem*) {
    if (updateCount_ == 0)
        owner_->ItemsChanged();
}

void TListItems::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TListItems*>(&source);
    if (other == nullptr)
        return TPersistent::Assign(source);
    // Clearing first would otherwise destroy the very rows to be copied.
    if (other == this)
        return;
    // Clear nests inside this update: its own EndUpdate takes the count from 2 to 1, so the view
    // refreshes just once, at the end.
    BeginUpdate();
    Clear();
    for (const auto& item : other->items_)
        Add()->Assign(*item);
    EndUpdate();
}
