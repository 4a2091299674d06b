// TCollection and TCollectionItem: owned lists of items with published properties.
#include "platform/classes/Collection.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/classes/PropertyAccess.h"

#include <algorithm>

// Owns items through unique_ptr and reports changes to a descendant through Update. An item's
// Changed goes through collection_ to TCollection::Changed, the one place that decides whether
// Update runs. Between BeginUpdate and EndUpdate reports are dropped, not queued, and the
// outermost EndUpdate sends a single one for the whole collection.
const TClassInfo& TCollectionItem::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCollectionItem, TPersistent>("TCollectionItem");
    return info;
}

int TCollectionItem::Index() const {
    if (collection_ == nullptr)
        return -1;
    for (int i = 0; i < collection_->Count(); ++i)
        if (collection_->Items(i) == this)
            return i;
    return -1;
}

void TCollectionItem::Changed(bool allItems) {
    if (collection_ != nullptr)
        collection_->Changed(allItems ? nullptr : this);
}

const TClassInfo& TCollection::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCollection, TPersistent>("TCollection");
    return info;
}

TCollection::~TCollection() = default;

void TCollection::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

TCollectionItem* TCollection::Items(int index) const {
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].get();
}

TCollectionItem* TCollection::Add() {
    return Insert(Count());
}

TCollectionItem* TCollection::Insert(int index) {
    // Count() itself is allowed here, unlike in CheckIndex, since it means appending: with 3
    // items, 0 to 3 pass.
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    std::unique_ptr<TCollectionItem> item = NewItem();
    // Set before Changed runs, so Update already sees the item with its collection and a valid
    // Index.
    item->collection_ = this;
    TCollectionItem* added = item.get();
    items_.insert(items_.begin() + index, std::move(item));
    Changed(nullptr);
    return added;
}

void TCollection::Delete(int index) {
    CheckIndex(index);
    // Frees the item, so pointers to it are dead before Update runs.
    items_.erase(items_.begin() + index);
    Changed(nullptr);
}

void TCollection::Clear() {
    if (items_.empty())
        return;
    items_.clear();
    Changed(nullptr);
}

void TCollection::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TCollection*>(&source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    BeginUpdate();
    Clear();
    // Add makes items through this collection's own NewItem, so the source supplies property
    // values but not the item class.
    for (const auto& item : other->items_)
        CopyPublishedProperties(TObjectRef(item.get()), TObjectRef(Add()));
    EndUpdate();
}

void TCollection::BeginUpdate() {
    ++updateCount_;
}

void TCollection::EndUpdate() {
    // Nested pairs count: going from 2 to 1 stays silent, from 1 to 0 reports, even if nothing
    // changed in between.
    if (--updateCount_ == 0)
        Changed(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed(TCollectionItem* item) {
    if (updateCount_ == 0)
        Update(item);
}
