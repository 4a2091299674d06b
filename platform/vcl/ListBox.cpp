// TListBox: a list of items, in three styles.
#include "platform/vcl/ListBox.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"
#include "platform/vcl/ItemSelection.h"

// Keeps a list of text lines and paints them as rows, with at most one row highlighted. Edits to
// the item list come back through its OnItemsChanged callback, which sorts if asked, settles the
// selection again and requests a repaint. The selection is held as an index together with the text
// it had when chosen, and the two must be set together.
const TEnumInfo& EnumTypeInfo(TListBoxStyle) {
    static const TEnumInfo info("TListBoxStyle",
                                {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"});
    return info;
}

const TClassInfo& TCustomListBox::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomListBox, TWinControl>("TCustomListBox");
    return info;
}

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TItemList>()) {
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetParentColor(false);
    // The callback captures this, so it must not outlive the list box; the destructor detaches it.
    items_->OnItemsChanged = [this] { ItemsChanged(); };
}

TCustomListBox::~TCustomListBox() {
    // Members are destroyed after this body, selectedText_ before items_, so a late callback would
    // reach members that are already gone.
    items_->OnItemsChanged = nullptr;
}

void TCustomListBox::SetStyle(TListBoxStyle style) {
    style_ = style;
    Invalidate();
}

void TCustomListBox::SetItemIndex(int index) {
    itemIndex_ = ValidItemIndex(*items_, index);
    // Remembered so that ItemsChanged can tell whether the line at this index is still the chosen
    // one.
    selectedText_ = itemIndex_ >= 0 ? (*items_)[itemIndex_] : AnsiString();
    Invalidate();
}

void TCustomListBox::SetItemHeight(int height) {
    itemHeight_ = height;
    Invalidate();
}

void TCustomListBox::SetSorted(bool sorted) {
    sorted_ = sorted;
    // Turning sorting off leaves the lines in their present order.
    if (sorted)
        SortItems(*items_);
}

void TCustomListBox::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    Invalidate();
}

void TCustomListBox::ItemsChanged() {
    // Sorting comes first, so that the selection is checked against the final order.
    if (sorted_)
        SortItems(*items_);
    itemIndex_ = KeptItemIndex(*items_, itemIndex_, selectedText_);
    Invalidate();
}

void TCustomListBox::Paint() {
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    if (borderStyle_ == bsSingle)
        DrawEditFrame(*canvas, rect, Ctl3D());
    canvas->FillRect(rect);
    // Tall fonts win over the set height: item height 16 with text height 20 gives rows of 20.
    int lineHeight = std::max(itemHeight_, canvas->TextHeight("0"));
    for (int i = 0; i < items_->Count(); ++i) {
        TRect line =
            Rect(rect.Left, rect.Top + i * lineHeight, rect.Right, rect.Top + (i + 1) * lineHeight);
        // Rows only go downwards, so the first one starting at or below the bottom ends the work;
        // a partly visible row is still drawn.
        if (line.Top >= rect.Bottom)
            return;
        bool selected = i == itemIndex_;
        canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas->Brush()->SetColor(selected ? clHighlight : Color());
        canvas->FillRect(line);
        canvas->Font()->SetColor(selected ? clHighlightText : Font()->Color());
        line.Left += 2;
        // The text must not paint over the row's fill; the next pass sets the brush back to solid.
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        canvas->DrawText((*items_)[i], line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

const TClassInfo& TListBox::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TListBox, TCustomListBox>("TListBox")
            .Property("Align", &TListBox::Align, &TListBox::SetAlign)
            .Default(alNone)
            .Property("BorderStyle", &TListBox::BorderStyle, &TListBox::SetBorderStyle)
            .TypeName("TBorderStyle")
            .Default(bsSingle)
            .With(PublishLook)
            .With(PublishDrag)
            .Property("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight)
            .Property("Items", &TListBox::Items, &TListBox::SetItems)
            .Property("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect)
            .Default(false)
            .Property("Sorted", &TListBox::Sorted, &TListBox::SetSorted)
            .Default(false)
            .Property("Style", &TListBox::Style, &TListBox::SetStyle)
            .Default(lbStandard)
            .With(PublishWindowed)
            .With(PublishMouseEvents);
    return info;
}

TListBox::TListBox(TComponent* owner) : TCustomListBox(owner) {}
