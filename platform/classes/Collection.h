// TCollection and TCollectionItem: owned lists of items with published properties.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/classes/ToolkitErrors.h"

#include <memory>
#include <vector>

class TCollection;

// An item of a collection. Setters of descendants call Changed so that the collection's owner
// hears of it.
class TCollectionItem : public TPersistent {
public:
    TCollectionItem() = default;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TCollection* Collection() const { return collection_; }
    int Index() const;

protected:
    // Tells the collection that this item (or, with allItems, the whole collection) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;

    // An index outside a collection or list.
    VANTREL_EXCEPTION_CLASS(EListError, Exception);
    TCollection* collection_ = nullptr;
};

// Owns its items. A descendant creates items of its item class in NewItem and hears of changes
// in Update; stored forms write collections as "< item ... end >".
class TCollection : public TPersistent {
public:
    TCollection() = default;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;
    ~TCollection() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    int Count() const { return static_cast<int>(items_.size()); }
    // Index errors raise EListError.
    TCollectionItem* Items(int index) const;
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    // Copies the items of another collection, each item's published properties.
    void Assign(const TPersistent& source) override;

    void BeginUpdate();
    void EndUpdate();

protected:
    virtual std::unique_ptr<TCollectionItem> NewItem() = 0;
    // item is nullptr when the whole collection changed.
    virtual void Update(TCollectionItem* item);

private:
    friend class TCollectionItem;
    void Changed(TCollectionItem* item);
    void CheckIndex(int index) const;

    std::vector<std::unique_ptr<TCollectionItem>> items_;
    int updateCount_ = 0;
};
