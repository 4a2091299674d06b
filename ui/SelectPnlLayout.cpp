// TSelectPanel layout: the check box, the two panes and their contents, and the size swap.
#include "ui/SelectPnl.h"

namespace {

// The extent of a control's caption in the control's font.
TSize CaptionExtent(const TControl& control) {
    TCanvas canvas;
    // The font has to be assigned before measuring; otherwise the extent would be that of the
    // canvas's default font and the layout below would misplace the panes.
    canvas.Font()->Assign(*control.Font());
    return canvas.TextExtent(control.Caption());
}

int RightOf(const TControl* control) {
    return control->Left() + control->Width();
}

} // namespace

// Exchanges the current size with the stored one. A 200 by 50 panel with 200 by 90 stored becomes
// 200 by 90 and stores 200 by 50, so the next call swaps back. Without a parent, or while the
// parent is still being read from its stream, both sizes stay untouched.
void TSelectPanel::SwapOtherSize() {
    if (Parent() == nullptr || Parent()->HasState(csReading))
        return;
    // Both values must be saved before SetBounds overwrites them.
    int width = Width();
    int height = Height();
    SetBounds(Left(), Top(), otherWidth_, otherHeight_);
    otherWidth_ = width;
    otherHeight_ = height;
}

void TSelectPanel::Relayout() {
    // This comes first because PlaceCheckBoxAndPanes reuses the width and height set here.
    FitCheckBox();
    LayoutStyle(style_);
}

void TSelectPanel::FitCheckBox() {
    TSize extent = CaptionExtent(*TypeCheckBox);
    // A caption measuring 60 by 13 gives a check box of 84 by 15.
    TypeCheckBox->SetBounds(TypeCheckBox->Left(), TypeCheckBox->Top(), extent.cx + 24,
                            extent.cy + 2);
}

// Panes are placed before their contents, since the content layouts read the pane's new width and
// height.
void TSelectPanel::LayoutStyle(TSelectStyle style) {
    switch (style) {
    case sp_Range:
        TypeCheckBox->Hide();
        PlacePanes(RangePanel, ListPanel);
        return useVertical_ ? LayoutRangeTwoRows() : LayoutRangeOneRow();
    case sp_Discrete:
        TypeCheckBox->Hide();
        PlacePanes(ListPanel, RangePanel);
        return LayoutList();
    case sp_UserChoice:
        TypeCheckBox->Show();
        PlaceCheckBoxAndPanes();
        // The user's choice always gets two rows, whatever useVertical_ says. Both panes are
        // filled, including the one currently behind.
        LayoutRangeTwoRows();
        return LayoutList();
    }
}

// Below the panel's caption, inside the bevel of the pane.
void TSelectPanel::PlacePanes(TPanel* front, TPanel* back) {
    TypeCheckBox->SendToBack();
    front->BringToFront();
    back->SendToBack();
    int top = CaptionExtent(*this).cy + 3;
    int bevel = front->BevelWidth();
    // With a width of 200, a height of 100, a caption 13 high and a bevel of 1, top is 16 and the
    // pane measures 195 by 81. Both panes receive this rectangle, so stacking order alone decides
    // which is seen.
    TRect bounds = Bounds(2, top, Width() - 2 - bevel - 2, Height() - top - bevel - 2);
    front->SetBoundsRect(bounds);
    back->SetBoundsRect(bounds);
}

// The check box below the panel's caption, the active pane below the check box.
void TSelectPanel::PlaceCheckBoxAndPanes() {
    TypeCheckBox->BringToFront();
    TypeCheckBox->SetBounds(16, CaptionExtent(*this).cy + 1, TypeCheckBox->Width(),
                            TypeCheckBox->Height());
    TPanel* active = userChoice_ ? RangePanel : ListPanel;
    TPanel* other = userChoice_ ? ListPanel : RangePanel;
    active->BringToFront();
    other->SendToBack();
    // Uses the check box's new top, so it must follow the SetBounds above. With both captions 13
    // high the check box starts at 14 and the pane at 29, exactly where a check box fitted to 15
    // ends.
    int top = TypeCheckBox->Top() + CaptionExtent(*TypeCheckBox).cy + 2;
    TRect bounds = Bounds(2, top, Width() - 2 - 2, Height() - top - 2);
    active->SetBoundsRect(bounds);
    other->SetBoundsRect(bounds);
}

void TSelectPanel::LayoutRangeOneRow() {
    int paneWidth = RangePanel->Width();
    int paneHeight = RangePanel->Height();
    // A lookup button and its gap count only while the buttons are shown.
    auto buttonTerm = [this](const TControl* button) {
        return canOpenWin_ ? button->Width() + 2 : 0;
    };
    ShowWord(BeginLabel, *beginWords_, 0);
    // Centres the row by the height of StartEdit: a pane 40 high and an edit 21 high give 9. The
    // labels and buttons share this top.
    int top = (paneHeight - StartEdit->Height()) / 2;
    BeginLabel->SetBounds(2, top, BeginLabel->Width(), BeginLabel->Height());
    int reserved = RightOf(BeginLabel) + 2 + buttonTerm(StartButton) + EndLabel->Width() + 2 +
                   buttonTerm(EndButton);
    // The edits split what the labels and buttons leave. In a pane 300 wide, with BeginLabel
    // ending at 32, EndLabel 20 wide and both buttons shown at 20, reserved is 100 and each edit
    // gets 99; the last button then ends at 299.
    int editWidth = (paneWidth - reserved) / 2 - 1;
    StartEdit->SetBounds(RightOf(BeginLabel) + 1, top, editWidth, StartEdit->Height());
    if (canOpenWin_)
        StartButton->SetBounds(RightOf(StartEdit) + 2, top, StartButton->Width(),
                               StartButton->Height());
    ShowWord(EndLabel, *finalWords_, 0);
    // Every position from here on builds on the right edge of a control already placed, so these
    // calls cannot be reordered.
    int endLabelLeft = canOpenWin_ ? RightOf(StartButton) + 2 : RightOf(StartEdit) + 4;
    EndLabel->SetBounds(endLabelLeft, top, EndLabel->Width(), EndLabel->Height());
    EndEdit->SetBounds(RightOf(EndLabel) + 2, top, StartEdit->Width(), EndEdit->Height());
    if (canOpenWin_)
        EndButton->SetBounds(RightOf(EndEdit) + 2, top, EndButton->Width(), EndButton->Height());
}

void TSelectPanel::LayoutRangeTwoRows() {
    int paneWidth = RangePanel->Width();
    int paneHeight = RangePanel->Height();
    ShowWord(BeginLabel, *beginWords_, 1);
    // The free height is split into three equal gaps: above, between and below the edits. A pane
    // 81 high with edits of 21 gives 13, putting the rows at 13 and 47.
    int gap = (paneHeight - StartEdit->Height() - EndEdit->Height()) / 3;
    BeginLabel->SetBounds(2, gap, BeginLabel->Width(), BeginLabel->Height());
    int editLeft = RightOf(BeginLabel) + 2;
    int editWidth = paneWidth - RightOf(BeginLabel) - 2;
    if (canOpenWin_)
        editWidth -= StartButton->Width() + 2;
    StartEdit->SetBounds(editLeft, gap, editWidth, StartEdit->Height());
    if (canOpenWin_)
        StartButton->SetBounds(RightOf(StartEdit) + 1, gap, StartButton->Width(),
                               StartButton->Height());
    ShowWord(EndLabel, *finalWords_, 1);
    int endTop = gap + gap + StartEdit->Height();
    EndLabel->SetBounds(BeginLabel->Left(), endTop, EndLabel->Width(), EndLabel->Height());
    // Left edge and width come from StartEdit, so the edits line up even when the two labels
    // differ in width.
    EndEdit->SetBounds(StartEdit->Left(), endTop, StartEdit->Width(), EndEdit->Height());
    if (canOpenWin_)
        EndButton->SetBounds(StartButton->Left(), endTop, EndButton->Width(), EndButton->Height());
}

// The lookup button's width is reserved whether or not it is shown.
void TSelectPanel::LayoutList() {
    // In a pane 195 wide, with the list at 2 and a button 20 wide, the list becomes 170 wide.
    ItemListView->SetBounds(ItemListView->Left(), 0,
                            ListPanel->Width() - ItemListView->Left() - 2 - ListButton->Width() - 1,
                            ListPanel->Height());
    // Read after the list has been resized, as all three buttons take their left edge from its new
    // width. They are stacked downwards, each starting where the previous one ends: with heights
    // of 20 the tops are 0, 20 and 40.
    int buttonLeft = ItemListView->Width() + 2;
    ListButton->SetBounds(buttonLeft, ItemListView->Top(), ListButton->Width(),
                          ListButton->Height());
    DeleteButton->SetBounds(buttonLeft, ListButton->Top() + ListButton->Height(),
                            DeleteButton->Width(), DeleteButton->Height());
    ClearButton->SetBounds(buttonLeft, DeleteButton->Top() + DeleteButton->Height(),
                           ClearButton->Width(), ClearButton->Height());
}
