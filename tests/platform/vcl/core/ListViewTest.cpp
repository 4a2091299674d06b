// List views in report style: sorting through the compare event, column clicks, selection
// events and the deletion of several selected items.
#include "platform/vcl/ListView.h"
#include "platform/vcl/Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test starts with an empty report view of two columns, the caption being column 0 and the
// first subitem column 1. The form owns the list, so the plain pointer needs no cleanup.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        List = new TListView(&Form);
        List->SetParent(&Form);
        List->SetViewStyle(vsReport);
        // Several rows may be selected by default here; the test for single selection switches
        // this off again.
        List->SetMultiSelect(true);
        List->SetRowSelect(true);
        for (const char* caption : {"Code", "Name"})
            List->Columns()->Add()->SetCaption(caption);
    }

    // The caption is set before the subitem exists, so in a list that sorts itself the compare
    // event can meet a row without subitems.
    TListItem* AddRow(const char* caption, const char* name) {
        TListItem* item = List->Items()->Add();
        item->SetCaption(caption);
        item->SubItems()->Add(name);
        return item;
    }

    std::string Captions() const {
        std::string text;
        for (int i = 0; i < List->Items()->Count(); ++i)
            text += (i ? " " : "") + List->Items()->Item(i)->Caption();
        return text;
    }

    TForm Form{nullptr};
    TListView* List = nullptr;
};

} // namespace

TEST_F(ListViewTest, TheCompareEventOrdersTheItems) {
    AddRow("b", "2");
    AddRow("c", "1");
    AddRow("a", "3");
    int column = 0;
    // Picks the text to compare for the current column. A row still being added has no subitem yet
    // and counts as empty text, since indexing the empty list would fail.
    auto key = [&](TListItem* item) {
        if (column == 0)
            return item->Caption();
        return item->SubItems()->Empty() ? AnsiString() : (*item->SubItems())[0];
    };
    List->OnCompare = [&](TObject*, TListItem* x, TListItem* y, int, int& result) {
        result = CompareText(key(x), key(y));
    };
    List->AlphaSort();
    EXPECT_EQ(Captions(), "a b c");
    // Changing the variable does not reorder anything; the next sort reads it through the captured
    // reference. The names 1, 2, 3 belong to c, b, a.
    column = 1;
    List->AlphaSort();
    EXPECT_EQ(Captions(), "c b a");
    List->SetSortType(stText); // from now on the list keeps itself in order
    AddRow("d", "0");
    EXPECT_EQ(Captions(), "d c b a");
    // Changing a subitem leaves the order alone, so row 1 is still c when it is renamed on the
    // next line. That rename sorts by the names 1, 2, 3 and 9, which puts d last.
    List->Items()->Item(0)->SubItems()->SetString(0, "9");
    List->Items()->Item(1)->SetCaption("e"); // a caption change re-sorts
    EXPECT_EQ(Captions(), "e b a d");
}

TEST_F(ListViewTest, AClickOnAHeaderReportsItsColumn) {
    List->SetBounds(0, 0, 200, 100);
    std::vector<int> clicked;
    List->OnColumnClick = [&](TObject*, TListColumn* c) { clicked.push_back(c->Index()); };
    // With y at 5 both presses fall in the header, x at 10 in the first column and at 70 in the
    // second.
    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 5));
    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(70, 5));
    // A direct call reports through the same event as a press.
    List->ColumnClick(List->Column(0));
    EXPECT_EQ(clicked, (std::vector<int>{0, 1, 0}));
}

TEST_F(ListViewTest, SelectingRowsReportsEachChange) {
    TListItem* first = AddRow("a", "1");
    TListItem* second = AddRow("b", "2");
    std::vector<std::string> events;
    List->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        events.push_back(item->Caption() + (selected ? "+" : "-"));
    };
    List->SetMultiSelect(false);
    first->SetSelected(true);
    second->SetSelected(true);
    // In single selection the old row is reported as deselected before the new one is reported as
    // selected.
    EXPECT_EQ(events, (std::vector<std::string>{"a+", "a-", "b+"}));
    EXPECT_EQ(List->Selected(), second);
    // Refuses state changes such as selection but lets others pass, so the row below stays
    // unselected and can still be renamed.
    List->OnChanging = [](TObject*, TListItem*, TItemChange change, bool& allow) {
        allow = change != ctState;
    };
    first->SetSelected(true);
    EXPECT_FALSE(first->Selected());
    first->SetCaption("renamed");
    EXPECT_EQ(first->Caption(), "renamed");
}

TEST_F(ListViewTest, ARowPressSelectsAndCtrlAddsToTheSelection) {
    List->SetBounds(0, 0, 200, 200);
    for (const char* c : {"a", "b", "c"})
        AddRow(c, "");
    List->SetHideSelection(false);
    int header = 2 + List->Canvas()->TextHeight("Wg") + 6; // frame and header row
    // Rows are 17 pixels high and 8 more lands near the middle, so row 2 is pressed at 42 pixels
    // below the header.
    auto rowY = [&](int row) { return header + row * 17 + 8; };
    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, rowY(0)));
    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MakeLParam(20, rowY(2)));
    EXPECT_EQ(List->SelCount(), 2);
    EXPECT_TRUE(List->Items()->Item(2)->Selected());
    EXPECT_TRUE(List->Focused());
    // Without Ctrl a press replaces the whole selection, so two selected rows become one.
    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, rowY(1)));
    EXPECT_EQ(List->SelCount(), 1);
    EXPECT_EQ(List->Selected(), List->Items()->Item(1));
}

TEST_F(ListViewTest, DeletingEverySelectedItemRemovesSelectedNeighbours) {
    for (const char* c : {"a", "b", "c", "d", "e"})
        AddRow(c, "");
    for (int i : {1, 2, 4})
        List->Items()->Item(i)->SetSelected(true);
    std::vector<std::string> deleted;
    List->OnDeletion = [&](TObject*, TListItem* item) { deleted.push_back(item->Caption()); };
    // The index advances only past rows that stay. After b is deleted at index 1, c slides into
    // its place; stepping on would skip it. The count is read again each time because it shrinks.
    for (int i = 0; i < List->Items()->Count();) {
        if (List->Items()->Item(i)->Selected())
            List->Items()->Delete(i);
        else
            ++i;
    }
    EXPECT_EQ(Captions(), "a d");
    EXPECT_EQ(deleted, (std::vector<std::string>{"b", "c", "e"}));
    List->Items()->Clear();
    EXPECT_EQ(List->Items()->Count(), 0);
    // Clearing reports deletions too: a and d join the three from before.
    EXPECT_EQ(deleted.size(), 5u);
}
