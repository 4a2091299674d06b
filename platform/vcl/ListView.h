// TListView: a list of items; in report style with columns, a header and sortable rows.
#pragma once

#include "platform/vcl/Form.h"
#include "platform/vcl/ListColumns.h"
#include "platform/vcl/ListItems.h"
#include "platform/vcl/WinControl.h"

#include <functional>
#include <memory>

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };
const TEnumInfo& EnumTypeInfo(TViewStyle);
const TEnumInfo& EnumTypeInfo(TSortType);

using TLVCompareEvent =
    TEvent<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;
using TLVColumnClickEvent = TEvent<void(TObject* Sender, TListColumn* Column)>;
using TLVSelectItemEvent = TEvent<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVChangeEvent = TEvent<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent =
    TEvent<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVDeletedEvent = TEvent<void(TObject* Sender, TListItem* Item)>;

// Sorting: with SortType other than stNone the list keeps its items in order (after adding
// an item or changing a caption); AlphaSort sorts now. The order comes from OnCompare when it
// is assigned, else from the captions compared without regard to case. A click on a column
// header (ColumnClick, or a left press in the header row) calls OnColumnClick. A left press
// on a row selects it (with Ctrl toggling it in a multi-selection list).
class TCustomListView : public TWinControl {
public:
    explicit TCustomListView(TComponent* owner);
    ~TCustomListView() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TListColumns* Columns() const { return columns_.get(); }
    void SetColumns(const TListColumns* columns) { columns_->Assign(*columns); }
    TListColumn* Column(int index) const { return columns_->Items(index); }
    TListItems* Items() const { return items_.get(); }
    void SetItems(const TListItems* items) { items_->Assign(*items); }

    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle style);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multiSelect);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool rowSelect);
    // No editing of captions in place (there is none here; the setting is kept).
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Whether the selection is drawn while the list has no focus (false: it is).
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide);
    bool ShowColumnHeaders() const { return showColumnHeaders_; }
    void SetShowColumnHeaders(bool show);
    TSortType SortType() const { return sortType_; }
    void SetSortType(TSortType sortType);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

    // The first selected item (nullptr when none) and the number of selected items.
    TListItem* Selected() const;
    int SelCount() const;
    void AlphaSort();
    // Sorts with compare (or, when empty, as AlphaSort does).
    void CustomSort(const std::function<int(TListItem*, TListItem*)>& compare);
    // The column header was clicked.
    void ColumnClick(TListColumn* column);
    // The width a column is drawn with (for -1 and -2: sized to contents or caption).
    int ColumnDrawWidth(int index);

    TLVCompareEvent OnCompare;
    TLVColumnClickEvent OnColumnClick;
    TLVSelectItemEvent OnSelectItem;
    TLVChangeEvent OnChange;
    TLVChangingEvent OnChanging;
    TLVDeletedEvent OnDeletion;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    int HeaderHeight();
    int RowHeight();
    // The client area inside the border.
    TRect InnerRect() const;

private:
    int PaintedColumnWidth(const TRect& rect, int c);
    void PaintHeader(TCanvas& canvas, const TRect& rect, int header);
    void PaintRow(TCanvas& canvas, const TRect& row, TListItem& item, bool highlighted);
    friend class TListItem;
    friend class TListItems;
    friend class TListColumns;
    // Item notifications from TListItem and TListItems.
    bool CanChange(TListItem* item, TItemChange change);
    void Changed(TListItem* item, TItemChange change);
    void Selecting(TListItem* item, bool selected);
    void Deleting(TListItem* item);
    void ItemsChanged();
    int Compare(TListItem* a, TListItem* b);

    std::unique_ptr<TListColumns> columns_;
    std::unique_ptr<TListItems> items_;
    TViewStyle viewStyle_ = vsIcon;
    bool multiSelect_ = false;
    bool rowSelect_ = false;
    bool readOnly_ = false;
    bool hideSelection_ = true;
    bool showColumnHeaders_ = true;
    TSortType sortType_ = stNone;
    TBorderStyle borderStyle_ = bsSingle;
    bool sorting_ = false;
};

class TListView : public TCustomListView {
public:
    explicit TListView(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
