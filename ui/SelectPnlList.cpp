// TSelectPanel list operations: columns, clearing, deleting, sorting and duplicate removal.
#include "ui/SelectPnl.h"

#include "platform/rtl/LocaleText.h"

namespace {

// The text of a column of an item: the caption for column 0, else a sub-item (empty when the
// item has fewer).
AnsiString ColumnText(const TListItem* item, int column) {
    if (column == 0)
        return item->Caption();
    const TStrings& subItems = *item->SubItems();
    return column - 1 < subItems.Count() ? subItems[column - 1] : AnsiString();
}

} // namespace

TStrings* TSelectPanel::ColumnCaptions() const {
    columnCaptions_->Clear();
    for (int i = 0; i < Columns()->Count(); ++i)
        columnCaptions_->Add(Columns()->Items(i)->Caption());
    return columnCaptions_.get();
}

void TSelectPanel::SetColumnCaptions(const TStrings* captions) {
    Columns()->Clear();
    if (captions == nullptr)
        return;
    for (const AnsiString& caption : captions->Lines()) {
        TListColumn* column = Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(ColumnTextWidth);
    }
}

void TSelectPanel::SetSortListBox(bool sort) {
    sortListBox_ = sort;
    ItemListView->SetSortType(sort ? stText : stNone);
}

void TSelectPanel::ClearClick() {
    Items()->Clear();
    if (ItemListView->CanFocus())
        ItemListView->SetFocus();
    if (!Designing() && OnClearClick)
        OnClearClick(ClearButton);
}

void TSelectPanel::DeleteClick() {
    bool accept = true;
    if (!Designing() && OnDeleteClick)
        OnDeleteClick(DeleteButton, accept);
    if (!accept)
        return;
    for (int i = 0; i < Items()->Count();) {
        if (Items()->Item(i)->Selected())
            Items()->Delete(i);
        else
            ++i;
    }
}

void TSelectPanel::ColumnClick(int column) {
    if (column == sortColumn_)
        sortAscending_ = !sortAscending_;
    else {
        sortColumn_ = column;
        sortAscending_ = true;
    }
    ItemListView->AlphaSort();
}

// Under the locale of the ANSI code page; case counts only when the list is not to lose items
// that differ in case alone.
int TSelectPanel::CompareTexts(const AnsiString& a, const AnsiString& b) const {
    return checkDuplicate_ == cd_CaseInsensitive ? AnsiCompareText(a, b) : AnsiCompareStr(a, b);
}

// By the sort column, then the caption, then the first sub-item.
int TSelectPanel::CompareItems(TListItem* a, TListItem* b) const {
    auto compare = [this, a, b](int column) {
        return CompareTexts(ColumnText(a, column), ColumnText(b, column));
    };
    int result = compare(sortColumn_);
    if (result == 0 && sortColumn_ != 0)
        result = compare(0);
    if (result == 0 && sortColumn_ != 1)
        result = compare(1);
    return sortAscending_ ? result : -result;
}

// Only neighbours are compared: the list is sorted once CheckDuplicate is set, by the same
// comparison.
void TSelectPanel::RemoveDuplicates() {
    if (checkDuplicate_ == cd_None)
        return;
    for (int i = Items()->Count() - 1; i >= 1; --i) {
        if (CompareTexts(Items()->Item(i)->Caption(), Items()->Item(i - 1)->Caption()) == 0)
            Items()->Delete(i);
    }
}
