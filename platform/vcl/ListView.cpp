// TListView: a list of items; in report style with columns, a header and sortable rows.
#include "platform/vcl/ListView.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"

#include <algorithm>

// Shows the items as rows, in report style with cells under a header, and turns mouse presses into
// column clicks and selection changes. No layout is stored: painting and mouse handling both work
// out header height, row height and column widths afresh through the same helpers, so a press
// lands on what was drawn. Selection lives in the items themselves, and the list finds it by
// walking them. Sorting reorders the item storage itself, so an item's position there is also its
// row on screen.
const TEnumInfo& EnumTypeInfo(TViewStyle) {
    static const TEnumInfo info("TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
    return info;
}

const TEnumInfo& EnumTypeInfo(TSortType) {
    static const TEnumInfo info("TSortType", {"stNone", "stData", "stText", "stBoth"});
    return info;
}

const TClassInfo& TCustomListView::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomListView, TWinControl>("TCustomListView");
    return info;
}

TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner), columns_(std::make_unique<TListColumns>(this)),
      items_(std::make_unique<TListItems>(this)) {
    SetBounds(0, 0, 250, 150);
    SetTabStop(true);
    SetParentColor(false);
}

// The items go without deletion events: the list itself is being destroyed.
TCustomListView::~TCustomListView() = default;

void TCustomListView::SetViewStyle(TViewStyle style) {
    // A repaint is enough, because the header height and column widths are worked out from the
    // style at each paint and press.
    viewStyle_ = style;
    Invalidate();
}

void TCustomListView::SetMultiSelect(bool multiSelect) {
    multiSelect_ = multiSelect;
    Invalidate();
}

void TCustomListView::SetRowSelect(bool rowSelect) {
    rowSelect_ = rowSelect;
    Invalidate();
}

void TCustomListView::SetHideSelection(bool hide) {
    hideSelection_ = hide;
    Invalidate();
}

void TCustomListView::SetShowColumnHeaders(bool show) {
    showColumnHeaders_ = show;
    Invalidate();
}

void TCustomListView::SetSortType(TSortType sortType) {
    sortType_ = sortType;
    // Sorts at once; going back to stNone leaves the rows in the order they have now.
    if (sortType != stNone)
        AlphaSort();
}

void TCustomListView::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    Invalidate();
}

// With several rows selected, the topmost one is returned; null means that none is.
TListItem* TCustomListView::Selected() const {
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Item(i)->Selected())
            return items_->Item(i);
    return nullptr;
}

int TCustomListView::SelCount() const {
    int count = 0;
    for (int i = 0; i < items_->Count(); ++i)
        count += items_->Item(i)->Selected() ? 1 : 0;
    return count;
}

bool TCustomListView::CanChange(TListItem* item, TItemChange change) {
    // Starts as true, so a change goes ahead when there is no handler or the handler leaves the
    // flag alone.
    bool allow = true;
    if (OnChanging)
        OnChanging(this, item, change, allow);
    return allow;
}

void TCustomListView::Changed(TListItem* item, TItemChange change) {
    if (OnChange)
        OnChange(this, item, change);
    Invalidate();
}

// In a single-selection list, the item about to be selected is the only one.
void TCustomListView::Selecting(TListItem* item, bool selected) {
    // Unselecting never affects other rows. This return also ends any nested call that the
    // SetSelected(false) calls below might cause.
    if (!selected || multiSelect_)
        return;
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Item(i) != item)
            items_->Item(i)->SetSelected(false);
}

void TCustomListView::Deleting(TListItem* item) {
    if (OnDeletion)
        OnDeletion(this, item);
}

void TCustomListView::ItemsChanged() {
    // Sorting again keeps a sorted list in order after its items change. The repaint below is
    // still needed for the unsorted case.
    if (sortType_ != stNone)
        AlphaSort();
    Invalidate();
}

int TCustomListView::Compare(TListItem* a, TListItem* b) {
    // A negative result puts a before b. Without a handler the captions decide, regardless of
    // case.
    if (!OnCompare)
        return CompareText(a->Caption(), b->Caption());
    // A handler that sets nothing leaves 0, which counts as equal, so the two rows keep their
    // order.
    int result = 0;
    OnCompare(this, a, b, 0, result);
    return result;
}

void TCustomListView::AlphaSort() {
    // The null function makes CustomSort fall back on Compare, and so on OnCompare or the
    // captions.
    CustomSort(nullptr);
}

void TCustomListView::CustomSort(const std::function<int(TListItem*, TListItem*)>& compare) {
    // A comparison may run a handler that asks for another sort. That request is dropped, since
    // the storage is being rearranged and must not be sorted from within.
    if (sorting_)
        return;
    sorting_ = true;
    auto& storage = items_->Storage();
    // Only the owning pointers move, so TListItem addresses stay valid while their indexes change.
    // Equal rows keep their order: captions b, A, a become A, a, b. The comparison must be
    // consistent, as std::stable_sort requires.
    std::stable_sort(storage.begin(), storage.end(), [&](const auto& a, const auto& b) {
        return (compare ? compare(a.get(), b.get()) : Compare(a.get(), b.get())) < 0;
    });
    sorting_ = false;
    Invalidate();
}

void TCustomListView::ColumnClick(TListColumn* column) {
    if (OnColumnClick)
        OnColumnClick(this, column);
}

int TCustomListView::HeaderHeight() {
    // With a height of 0 the rows start at the top and no press counts as a header click.
    if (viewStyle_ != vsReport || !showColumnHeaders_)
        return 0;
    // Text is measured in the canvas's current font, so the list's font has to be put there first.
    // A text height of 16 gives a header of 22.
    Canvas()->Font()->Assign(*Font());
    return Canvas()->TextHeight("Wg") + 6;
}

int TCustomListView::RowHeight() {
    Canvas()->Font()->Assign(*Font());
    // The minimum of 17 also keeps the divisor in MouseDown above zero. A text height of 13 gives
    // 17, one of 16 gives 19.
    return std::max(Canvas()->TextHeight("Wg") + 3, 17);
}

int TCustomListView::ColumnDrawWidth(int index) {
    // A width of 0 or more is taken as pixels. A negative one is measured: ColumnTextWidth takes
    // the widest of the caption and all cells, any other negative value the caption alone. With a
    // caption of 40 and a widest cell of 75, that is 87 or 52.
    TListColumn* column = columns_->Items(index);
    if (column->Width() >= 0)
        return column->Width();
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(*Font());
    int width = canvas->TextWidth(column->Caption());
    if (column->Width() == ColumnTextWidth)
        for (int i = 0; i < items_->Count(); ++i) {
            TListItem* item = items_->Item(i);
            // Column 0 is the caption and column n is sub-item n - 1. A row with too few sub-items
            // gives null and doesn't count.
            const AnsiString* text = index == 0 ? &item->Caption()
                                     : index - 1 < item->SubItems()->Count()
                                         ? &(*item->SubItems())[index - 1]
                                         : nullptr;
            if (text != nullptr)
                width = std::max(width, canvas->TextWidth(*text));
        }
    return width + 12;
}

// A press in the header clicks the column under it; a press on a row selects the row (Ctrl
// toggles it in a multi-selection list); a press below the rows clears the selection.
void TCustomListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TWinControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    // Having the focus also makes the selection visible while HideSelection is on.
    if (CanFocus() && !Focused())
        SetFocus();
    // From here x and y count from inside the frame, where the header and rows begin.
    TRect inner = InnerRect();
    x -= inner.Left;
    y -= inner.Top;
    int header = HeaderHeight();
    if (y < header) {
        int left = 0;
        for (int i = 0; i < columns_->Count(); ++i) {
            // left is now the right edge of column i. With widths 50 and 80, x = 60 passes 50 but
            // is below 130, so column 1 is clicked. A press right of the last column does nothing.
            left += ColumnDrawWidth(i);
            if (x < left)
                return ColumnClick(columns_->Items(i));
        }
        return;
    }
    // y is at least header here, so row can't be negative. With a header of 19 and rows of 17, y =
    // 40 gives row 1.
    int row = (y - header) / RowHeight();
    TListItem* hit = row < items_->Count() ? items_->Item(row) : nullptr;
    // Returns before the loop below, so the other rows keep their selection.
    if (hit != nullptr && multiSelect_ && shift.Contains(ssCtrl))
        return hit->SetSelected(!hit->Selected());
    // Needed in multi-selection lists too, where Selecting leaves the other rows alone. When hit
    // is null, every row differs from it and all are unselected.
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Item(i) != hit)
            items_->Item(i)->SetSelected(false);
    if (hit != nullptr)
        hit->SetSelected(true);
}

TRect TCustomListView::InnerRect() const {
    TRect rect = ClientRect();
    // The frame takes 2 pixels a side in 3D, 1 when flat and none without a border: a 3D client
    // area of 250 by 150 leaves 246 by 146.
    int frame = borderStyle_ != bsSingle ? 0 : Ctl3D() ? 2 : 1;
    InflateRect(rect, -frame, -frame);
    return rect;
}

void TCustomListView::Paint() {
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    if (borderStyle_ == bsSingle)
        DrawEditFrame(*canvas, rect, Ctl3D());
    canvas->FillRect(rect);
    TRect inside;
    if (!IntersectRect(inside, canvas->ClipRect(), rect))
        return;
    // Keeps wide columns and rows below the bottom edge from being drawn outside rect.
    canvas->SetClipRect(inside);
    int header = HeaderHeight();
    int rowHeight = RowHeight();
    PaintHeader(*canvas, rect, header);
    // HideSelection hides the highlight only while the list lacks the focus; the items stay
    // selected.
    bool showSelection = Focused() || !hideSelection_;
    for (int r = 0; r < items_->Count(); ++r) {
        TListItem* item = items_->Item(r);
        int top = rect.Top + header + r * rowHeight;
        PaintRow(*canvas, Bounds(rect.Left, top, rect.Width(), rowHeight), *item,
                 item->Selected() && showSelection);
    }
}

// The width of column c when the list paints into rect.
int TCustomListView::PaintedColumnWidth(const TRect& rect, int c) {
    // Outside report style, or without columns, a single column fills the whole width.
    return viewStyle_ == vsReport && columns_->Count() > 0 ? ColumnDrawWidth(c) : rect.Width();
}

void TCustomListView::PaintHeader(TCanvas& canvas, const TRect& rect, int header) {
    int left = rect.Left;
    for (int c = 0; header > 0 && c < columns_->Count(); ++c) {
        // Measuring a column can assign the list's font to the canvas again, so the cell is sized
        // before the font colour is set.
        TRect cell = Bounds(left, rect.Top, PaintedColumnWidth(rect, c), header);
        DrawButtonFace(canvas, cell, false, false);
        InflateRect(cell, -4, 0);
        // A clear brush lets the caption be drawn over the button face without a filled
        // background.
        canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        canvas.Font()->SetColor(clBtnText);
        canvas.DrawText(columns_->Items(c)->Caption(), cell, DT_SINGLELINE | DT_VCENTER);
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        left += PaintedColumnWidth(rect, c);
    }
}

// The item's cells in row, whose width is that of the list's client rectangle.
void TCustomListView::PaintRow(TCanvas& canvas, const TRect& row, TListItem& item,
                               bool highlighted) {
    // At least one column, so report style without any columns still shows the captions.
    int columnCount = viewStyle_ == vsReport ? std::max(columns_->Count(), 1) : 1;
    int left = row.Left;
    for (int c = 0; c < columnCount; ++c) {
        TRect cell = Bounds(left, row.Top, PaintedColumnWidth(row, c), row.Height());
        left += cell.Width();
        // Without RowSelect only the caption cell is highlighted.
        bool marked = highlighted && (c == 0 || rowSelect_);
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(marked ? clHighlight : Color());
        canvas.FillRect(cell);
        // The highlight colour wins over the grey of a disabled list.
        canvas.Font()->SetColor(marked      ? clHighlightText
                                : Enabled() ? Font()->Color()
                                            : clGrayText);
        const TStrings& subItems = *item.SubItems();
        // A missing sub-item gives an empty text, but its cell has still been filled above.
        AnsiString text = c == 0                     ? item.Caption()
                          : c - 1 < subItems.Count() ? subItems[c - 1]
                                                     : AnsiString();
        InflateRect(cell, -4, 0);
        canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        // DT_NOPREFIX draws an ampersand in the row's text as it is, instead of underlining the
        // next character.
        canvas.DrawText(text, cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

const TClassInfo& TListView::StaticClassInfo() {
    // Built once, on the first call. Default, TypeName and NotStored apply to the Property before
    // them, so a new property must not be put between another one and its qualifiers.
    static const TClassInfo info =
        TPublished<TListView, TCustomListView>("TListView")
            .Property("Align", &TListView::Align, &TListView::SetAlign)
            .Default(alNone)
            .Property("BorderStyle", &TListView::BorderStyle, &TListView::SetBorderStyle)
            .TypeName("TBorderStyle")
            .Default(bsSingle)
            .Property("Columns", &TListView::Columns, &TListView::SetColumns)
            .With(PublishLook)
            .With(PublishDrag)
            .Property("HideSelection", &TListView::HideSelection, &TListView::SetHideSelection)
            .Default(true)
            .Property("Items", &TListView::Items, &TListView::SetItems)
            .NotStored() // rows are data, filled at run time
            .Property("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect)
            .Default(false)
            .Property("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly)
            .Default(false)
            .Property("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect)
            .Default(false)
            .Property("ShowColumnHeaders", &TListView::ShowColumnHeaders,
                      &TListView::SetShowColumnHeaders)
            .Default(true)
            .Property("SortType", &TListView::SortType, &TListView::SetSortType)
            .Default(stNone)
            .Property("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle)
            .Default(vsIcon)
            .With(PublishWindowed)
            .Property("OnChange", &TListView::OnChange)
            .Property("OnChanging", &TListView::OnChanging)
            .Property("OnColumnClick", &TListView::OnColumnClick)
            .Property("OnCompare", &TListView::OnCompare)
            .Property("OnDeletion", &TListView::OnDeletion)
            .Property("OnSelectItem", &TListView::OnSelectItem)
            .With(PublishMouseEvents);
    return info;
}

TListView::TListView(TComponent* owner) : TCustomListView(owner) {}
