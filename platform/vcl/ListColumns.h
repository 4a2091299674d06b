// TListColumn and TListColumns: the columns of a list view in report style.
#pragma once

#include "platform/classes/Collection.h"
#include "platform/vcl/Control.h"

// Holds the header text, width and alignment of list view columns, in a collection tied to one
// list view. The collection wraps the general one with typed access, and its changes lead to a
// repaint of that view.
class TCustomListView;

// Width -1 sizes the column to its contents, -2 to its caption.
constexpr int ColumnTextWidth = -1;
// These are stored as they are and turned into pixels only when the list view measures the column.
constexpr int ColumnHeaderWidth = -2;

class TListColumn : public TCollectionItem {
public:
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);
    int Width() const { return width_; }
    void SetWidth(int width);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

private:
    AnsiString caption_;
    // Must agree with the default of 50 in the published property table.
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = false;
};

class TListColumns : public TCollection {
public:
    explicit TListColumns(TCustomListView* owner) : owner_(owner) {}

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
    // The cast holds because NewItem makes nothing but TListColumn objects.
    TListColumn* Items(int index) const {
        return static_cast<TListColumn*>(TCollection::Items(index));
    }
    TCustomListView* Owner() const { return owner_; }

protected:
    std::unique_ptr<TCollectionItem> NewItem() override;
    void Update(TCollectionItem* item) override;

private:
    // Not owned: the list view owns this collection and passes itself in.
    TCustomListView* owner_;
};
