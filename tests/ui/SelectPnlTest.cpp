// TSelectPanel: children, styles and sizes, panes, label words, hints, layouts, list
// operations, lookup requests, event forwarding and stored forms.
#include "ui/SelectPnl.h"

#include "platform/vcl/Edit.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormWriter.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/InterfaceClasses.h"
#include "ui/OpenWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises TSelectPanel from outside: which pane a style shows, how sizes and child positions
// follow, what the list buttons do, which events reach the form and what a stored form keeps. The
// fixture places a named panel and a second editor on a test form, and tests drive the panel
// through its setters, simulated clicks and messages, then read the children's state. Where a
// result depends on earlier settings, a loop adds a new panel for each row or resets the shared
// one first. The order of calls matters in many tests, since some setters are ignored outside
// their style and others act at once on the items present.
class SelectPanelTest : public testing::Test {
protected:
    SelectPanelTest() {
        Panel = Window.Add<TSelectPanel>();
        Panel->SetName("Panel");
        Outside = Window.Add<TEdit>();
        Outside->SetName("Outside");
        Outside->SetTop(200);
    }

    // The first string of a row becomes the caption and the rest become sub-items, so rows[i][2]
    // ends up in column 2. Rows are appended to what the list holds; a test that loops has to
    // clear the list itself.
    void AddItems(const std::vector<std::vector<std::string>>& rows) {
        for (const auto& row : rows) {
            TListItem* item = Panel->Items()->Add();
            item->SetCaption(row[0]);
            for (size_t i = 1; i < row.size(); ++i)
                item->SubItems()->Add(row[i]);
        }
    }

    // Gives the captions in list order, so one comparison covers both which items are left and how
    // they are sorted.
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (int i = 0; i < Panel->Items()->Count(); ++i)
            captions.push_back(Panel->Items()->Item(i)->Caption());
        return captions;
    }

    // The first pixel to the right of the control, so adding a gap to it gives the left edge of
    // the next one.
    static int RightOf(const TControl* control) { return control->Left() + control->Width(); }

    TTestForm Window;
    TSelectPanel* Panel = nullptr;
    TEdit* Outside = nullptr;
};

TEST_F(SelectPanelTest, NewPanelHoldsItsChildrenWithTheirSettings) {
    EXPECT_EQ(Panel->BoundsRect(), Bounds(0, 0, 353, 45));
    // The 13 are two panes, the check box, two labels, two editors, five buttons and the list. A
    // child added to the panel changes this number.
    EXPECT_EQ(Panel->ComponentCount(), 13);
    EXPECT_EQ(Panel->Style(), sp_Range);
    EXPECT_EQ(Panel->TypeCheckBox->Caption(), Ansi("区间选择"));
    EXPECT_FALSE(Panel->TypeCheckBox->Visible());
    EXPECT_FALSE(Panel->TypeCheckBox->Checked());
    EXPECT_EQ(Panel->BeginLabel->Caption(), Ansi("起"));
    EXPECT_EQ(Panel->EndLabel->Caption(), Ansi("止"));
    EXPECT_EQ(Panel->StartEdit->Height(), 24);
    EXPECT_EQ(Panel->DateSign(), "/");
    for (TGSpeedButton* button : {static_cast<TGSpeedButton*>(Panel->StartButton),
                                  static_cast<TGSpeedButton*>(Panel->EndButton),
                                  static_cast<TGSpeedButton*>(Panel->ListButton)})
        EXPECT_EQ(button->GlyphIndex(), 8);
    EXPECT_EQ(Panel->DeleteButton->GlyphIndex(), 47);
    EXPECT_EQ(Panel->ClearButton->GlyphIndex(), 4);
    EXPECT_EQ(Panel->ClearButton->NumGlyphs(), 2);
    // Two glyphs do not widen the button. The layout tests below rely on this width of 23.
    EXPECT_EQ(Panel->ClearButton->Width(), 23);
    const TKivListView& list = *Panel->ItemListView;
    EXPECT_TRUE(list.MultiSelect());
    EXPECT_TRUE(list.RowSelect());
    EXPECT_FALSE(list.ShowColumnHeaders());
    EXPECT_EQ(list.ViewStyle(), vsReport);
    EXPECT_TRUE(list.ReadOnly());
    EXPECT_FALSE(list.HideSelection());
    EXPECT_EQ(list.Cursor(), crHandPoint);
    EXPECT_EQ(Panel->ChildHints()->Count(), 9);
    EXPECT_EQ(Panel->TypeCheckBox->Hint(), "");
}

// The form must be in design mode before the panel is created with it as owner, because the check
// box gets its state during construction. At run time it starts unchecked, as the test above
// shows.
TEST_F(SelectPanelTest, DesignedPanelStartsWithTheCheckBoxChecked) {
    TComponentPtr<TForm> designed(CreateComponent<TForm>(nullptr));
    designed->SetDesigning(true);
    auto* panel = CreateComponent<TSelectPanel>(designed.get());
    EXPECT_TRUE(panel->TypeCheckBox->Checked());
}

// The panel holds two sizes, the current one and the other one, and swaps them on entering or
// leaving the range style. Discrete to user choice involves no range, so 200 x 105 stays. With
// UseVertical the range already has 200 x 105, so going to the list or back swaps nothing.
TEST_F(SelectPanelTest, StyleSwitchesExchangeTheSizeWithTheRangeOnly) {
    struct TCase {
        bool UseVertical;
        std::vector<TSelectStyle> Styles;
        TSize Size;
        TSize Other;
    };
    const TCase cases[] = {
        {false, {sp_Discrete}, {200, 105}, {353, 45}},
        {false, {sp_Discrete, sp_Range}, {353, 45}, {200, 105}},
        {false, {sp_Discrete, sp_UserChoice}, {200, 105}, {353, 45}},
        {false, {sp_UserChoice, sp_Discrete}, {200, 105}, {353, 45}},
        {true, {sp_Discrete}, {200, 105}, {353, 45}},
        {true, {sp_UserChoice, sp_Range}, {200, 105}, {353, 45}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Styles.size());
        // A new panel for each row, because the result depends on the whole sequence of styles
        // since creation.
        auto* panel = Window.Add<TSelectPanel>();
        panel->SetUseVertical(c.UseVertical);
        for (TSelectStyle style : c.Styles)
            panel->SetStyle(style);
        EXPECT_EQ(panel->Style(), c.Styles.back());
        // The outer parentheses keep the commas of the braced size from being taken for separators
        // of macro arguments.
        EXPECT_EQ((TSize{panel->Width(), panel->Height()}), c.Size);
        EXPECT_EQ((TSize{panel->OtherWidth(), panel->OtherHeight()}), c.Other);
    }
}

// Both setters are dropped without effect in the discrete style. UserChoice reads true here while
// the check box is unchecked, so outside sp_UserChoice the two must not be taken for the same
// value.
TEST_F(SelectPanelTest, UseVerticalAndUserChoiceAreIgnoredOutsideTheirStyles) {
    Panel->SetStyle(sp_Discrete);
    Panel->SetUseVertical(true);
    EXPECT_FALSE(Panel->UseVertical());
    Panel->SetUserChoice(false);
    EXPECT_TRUE(Panel->UserChoice());
    EXPECT_FALSE(Panel->TypeCheckBox->Checked());
}

TEST_F(SelectPanelTest, StyleChangingMaySubstituteOrRefuseTheStyle) {
    std::vector<std::string> changes;
    // The handler may replace the style through its reference before deciding. Discrete turns into
    // user choice and is accepted, since the answer is worked out from the replaced value; a
    // request for the range is refused.
    Panel->OnStyleChanging = [](TObject*, TSelectStyle, TSelectStyle& style, bool& accept) {
        if (style == sp_Discrete)
            style = sp_UserChoice;
        accept = style != sp_Range;
    };
    // The panel's own style is recorded beside the two arguments to show when the event comes:
    // "0>2 during 0" means Style still gives the old value, so a handler must use newStyle.
    Panel->OnStyleChange = [&](TObject*, TSelectStyle oldStyle, TSelectStyle newStyle) {
        changes.push_back(std::to_string(oldStyle) + ">" + std::to_string(newStyle) + " during " +
                          std::to_string(Panel->Style()));
    };
    Panel->SetStyle(sp_Discrete);
    EXPECT_EQ(Panel->Style(), sp_UserChoice);
    Panel->SetStyle(sp_Range);
    EXPECT_EQ(Panel->Style(), sp_UserChoice);
    // A single entry also shows that the refused request for the range raised no change event.
    EXPECT_EQ(changes, std::vector<std::string>{"0>2 during 0"});
}

TEST_F(SelectPanelTest, PanesFollowTheStyleAndTheCheckBox) {
    struct TCase {
        TSelectStyle Style;
        // With -1 the setter is not called, which shows what the style itself starts with: under
        // sp_UserChoice that is the list.
        int UserChoice; // -1: not assigned
        bool CheckBox;
        bool Range;
        bool List;
    };
    const TCase cases[] = {
        {sp_Range, -1, false, true, false},     {sp_Discrete, -1, false, false, true},
        {sp_UserChoice, -1, true, false, true}, {sp_UserChoice, 1, true, true, false},
        {sp_UserChoice, 0, true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Style) + " " + std::to_string(c.UserChoice));
        auto* panel = Window.Add<TSelectPanel>();
        panel->SetStyle(c.Style);
        // Has to follow SetStyle, because a choice made outside sp_UserChoice is ignored.
        if (c.UserChoice >= 0)
            panel->SetUserChoice(c.UserChoice == 1);
        EXPECT_EQ(panel->TypeCheckBox->Visible(), c.CheckBox);
        EXPECT_EQ(panel->RangePanel->Visible(), c.Range);
        EXPECT_EQ(panel->ListPanel->Visible(), c.List);
        EXPECT_EQ(panel->RangeActive(), c.Range);
    }
}

// Under sp_UserChoice the box starts unchecked with the list showing. The first click therefore
// brings the range and the second brings the list back, and the event names the panel, not the
// box, as its sender.
TEST_F(SelectPanelTest, TypeCheckBoxClickSwitchesBetweenRangeAndList) {
    int typeClicks = 0;
    Panel->OnTypeClick = [&](TObject* sender) {
        EXPECT_EQ(sender, Panel);
        ++typeClicks;
    };
    Panel->SetStyle(sp_UserChoice);
    MouseClick(Panel->TypeCheckBox, 3, 3);
    EXPECT_TRUE(Panel->UserChoice());
    EXPECT_TRUE(Panel->RangePanel->Visible());
    MouseClick(Panel->TypeCheckBox, 3, 3);
    EXPECT_FALSE(Panel->UserChoice());
    EXPECT_TRUE(Panel->ListPanel->Visible());
    EXPECT_EQ(typeClicks, 2);
}

// Entry 0 is for the one-row range and entry 1 for the layout of the user choice style. From "A",
// "B", "C" the third is dropped, and the caption goes from "A" to "B" with the style. A list with
// one entry serves both layouts. Null empties the words but leaves the last caption on the label.
TEST_F(SelectPanelTest, LabelWordsKeepTwoEntriesAndShowTheOneOfTheLayout) {
    TStringList three{"A", "B", "C"};
    Panel->SetBeginWords(&three);
    EXPECT_EQ(Panel->BeginWords()->Count(), 2);
    EXPECT_EQ(Panel->BeginLabel->Caption(), "A");
    Panel->SetStyle(sp_UserChoice);
    EXPECT_EQ(Panel->BeginLabel->Caption(), "B");
    TStringList one{"X"};
    Panel->SetFinalWords(&one);
    EXPECT_EQ(Panel->EndLabel->Caption(), "X");
    Panel->SetFinalWords(nullptr);
    EXPECT_EQ(Panel->FinalWords()->Count(), 0);
    EXPECT_EQ(Panel->EndLabel->Caption(), "X");
}

// Position 0 is the check box, 1 the start editor, 2 its button and 3 the end editor; children
// beyond the end of the list get an empty hint. Unlike the label words, null changes nothing here.
// Adding to the panel's own list takes effect at once, without another SetChildHints.
TEST_F(SelectPanelTest, ChildHintsGoToTheChildrenByPosition) {
    TStringList hints{"box", "start", "start lookup"};
    Panel->SetChildHints(&hints);
    EXPECT_EQ(Panel->TypeCheckBox->Hint(), "box");
    EXPECT_EQ(Panel->StartEdit->Hint(), "start");
    EXPECT_EQ(Panel->StartButton->Hint(), "start lookup");
    EXPECT_EQ(Panel->EndEdit->Hint(), "");
    Panel->SetChildHints(nullptr);
    EXPECT_EQ(Panel->ChildHints()->Count(), 3);
    Panel->ChildHints()->Add("end");
    EXPECT_EQ(Panel->EndEdit->Hint(), "end");
}

TEST_F(SelectPanelTest, OneRowLayoutLeavesButtonTermsOutWithoutLookups) {
    for (bool canOpenWin : {true, false}) {
        SCOPED_TRACE(canOpenWin);
        Panel->SetCanOpenWin(canOpenWin);
        EXPECT_EQ(Panel->StartButton->Visible(), canOpenWin);
        EXPECT_EQ(Panel->ListButton->Visible(), canOpenWin);
        // Button width plus the gap that goes with it. The term is subtracted twice before the
        // rest is halved, so showing the lookups makes each editor 25 pixels narrower: 2 * 25 / 2.
        int term = canOpenWin ? 23 + 2 : 0;
        EXPECT_EQ(Panel->StartEdit->Left(), RightOf(Panel->BeginLabel) + 1);
        EXPECT_EQ(Panel->StartEdit->Width(),
                  (Panel->RangePanel->Width() - RightOf(Panel->BeginLabel) - 2 - term -
                   Panel->EndLabel->Width() - 2 - term) /
                          2 -
                      1);
        // The end label follows whatever stands last in the start group: 2 pixels after the
        // button, or 4 after the editor when the button is hidden.
        EXPECT_EQ(Panel->EndLabel->Left(),
                  canOpenWin ? RightOf(Panel->StartButton) + 2 : RightOf(Panel->StartEdit) + 4);
        EXPECT_EQ(Panel->EndEdit->Left(), RightOf(Panel->EndLabel) + 2);
        EXPECT_EQ(Panel->EndEdit->Width(), Panel->StartEdit->Width());
        EXPECT_EQ(Panel->EndEdit->Top(), Panel->BeginLabel->Top());
    }
}

// Two editors 24 high leave three equal gaps, above, between and below. A pane 105 high would give
// (105 - 48) / 3 = 19, with the second editor at 19 + 19 + 24 = 62. Both lookup buttons share one
// column that ends a pixel before the pane's edge.
TEST_F(SelectPanelTest, TwoRowLayoutStacksTheEditors) {
    Panel->SetUseVertical(true);
    EXPECT_EQ(Panel->BoundsRect(), Bounds(0, 0, 200, 105));
    int gap = (Panel->RangePanel->Height() - 2 * 24) / 3;
    EXPECT_EQ(Panel->StartEdit->Top(), gap);
    EXPECT_EQ(Panel->EndEdit->Top(), gap + gap + 24);
    EXPECT_EQ(Panel->EndEdit->Left(), Panel->StartEdit->Left());
    EXPECT_EQ(Panel->StartButton->Left(), RightOf(Panel->StartEdit) + 1);
    EXPECT_EQ(Panel->EndButton->Left(), Panel->StartButton->Left());
    EXPECT_EQ(RightOf(Panel->StartButton), Panel->RangePanel->Width() - 1);
}

TEST_F(SelectPanelTest, ListLayoutStacksTheButtonsRightOfTheList) {
    Panel->SetStyle(sp_Discrete);
    const TKivListView& list = *Panel->ItemListView;
    EXPECT_EQ(list.Height(), Panel->ListPanel->Height());
    // Beside the list go a gap of 2, the button's 23 and a margin of 1, 26 in total. The buttons
    // touch one another, with tops at 0, 23 and 46.
    EXPECT_EQ(list.Width(), Panel->ListPanel->Width() - 2 - 23 - 1);
    EXPECT_EQ(Panel->ListButton->BoundsRect(), Bounds(list.Width() + 2, 0, 23, 23));
    EXPECT_EQ(Panel->DeleteButton->BoundsRect(), Bounds(list.Width() + 2, 23, 23, 23));
    EXPECT_EQ(Panel->ClearButton->BoundsRect(), Bounds(list.Width() + 2, 46, 23, 23));
}

// Setting the mode acts at once on the items already there. Of "a", "b", "A" two remain when case
// is ignored and three when it counts. In the range style the list is not the active pane, so its
// duplicates are left in place.
TEST_F(SelectPanelTest, DuplicatesGoOnlyFromTheActiveList) {
    struct TCase {
        TSelectStyle Style;
        TCheckDuplicate Mode;
        size_t Remaining;
    };
    const TCase cases[] = {
        {sp_Discrete, cd_CaseInsensitive, 2},
        {sp_Discrete, cd_CheckCase, 3},
        {sp_Range, cd_CaseInsensitive, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Style) + " " + std::to_string(c.Mode));
        Panel->Items()->Clear();
        // Reset while the list is empty, so that the three items are added without a check and the
        // later call is the one being measured.
        Panel->SetCheckDuplicate(cd_None);
        Panel->SetStyle(c.Style);
        AddItems({{"a"}, {"b"}, {"A"}});
        Panel->SetCheckDuplicate(c.Mode);
        EXPECT_TRUE(Panel->SortListBox());
        EXPECT_EQ(Captions().size(), c.Remaining);
    }
}

TEST_F(SelectPanelTest, DeleteRemovesEverySelectedItemUnlessRefused) {
    Panel->SetStyle(sp_Discrete);
    AddItems({{"0"}, {"1"}, {"2"}, {"3"}, {"4"}});
    // Items 1 and 2 are neighbours on purpose: deleting by ascending index without allowing for
    // the shift would skip item 2.
    for (int i : {1, 2, 4})
        Panel->Items()->Item(i)->SetSelected(true);
    bool accept = false;
    TObject* sender = nullptr;
    // The answer comes from a variable outside the handler, so the same handler refuses the first
    // click and allows the second. After the refusal the five items are still there, and their
    // selection is still in place for the next click.
    Panel->OnDeleteClick = [&](TObject* s, bool& a) {
        sender = s;
        a = accept;
    };
    Panel->DeleteButton->Click();
    EXPECT_EQ(Captions().size(), 5u);
    accept = true;
    Panel->DeleteButton->Click();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"0", "3"}));
    EXPECT_EQ(sender, Panel->DeleteButton);
}

// Clearing asks for no permission: its event carries the sender alone. The focus moves from the
// button to the emptied list.
TEST_F(SelectPanelTest, ClearEmptiesAndFocusesTheList) {
    Panel->SetStyle(sp_Discrete);
    AddItems({{"a"}, {"b"}});
    TObject* sender = nullptr;
    Panel->OnClearClick = [&](TObject* s) { sender = s; };
    Panel->ClearButton->Click();
    EXPECT_EQ(Panel->Items()->Count(), 0);
    EXPECT_TRUE(Panel->ItemListView->Focused());
    EXPECT_EQ(sender, Panel->ClearButton);
}

// Items equal on the sort column go by caption, then by the first sub-item; without a duplicate
// check, case counts ("a" before "A").
TEST_F(SelectPanelTest, ColumnClicksSortAndReverse) {
    TStringList columns{"Code", "Name", "Rank"};
    Panel->SetColumnCaptions(&columns);
    EXPECT_EQ(Panel->ColumnCaptions()->Lines(), columns.Lines());
    EXPECT_EQ(Panel->Columns()->Items(2)->Width(), ColumnTextWidth);
    AddItems({{"b", "x", "2"}, {"a", "y", "1"}, {"c", "x", "1"}, {"A", "x", "1"}});
    // Column 0 is the caption, so column 2 shows the second sub-item: "2" for "b" and "1" for the
    // others.
    TListColumn* rank = Panel->ItemListView->Column(2);
    Panel->ItemListView->ColumnClick(rank);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a", "A", "c", "b"}));
    EXPECT_TRUE(Panel->SortAscending());
    Panel->ItemListView->ColumnClick(rank);
    // The second click reverses the complete order, including the tie-breaks by caption and case,
    // so it is the exact mirror of the first result.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"b", "c", "A", "a"}));
    EXPECT_EQ(Panel->SortColumn(), 2);
    EXPECT_FALSE(Panel->SortAscending());
    // Rank 9 would belong at the top of this descending order. The item stays last, so adding one
    // does not repeat the sort of the column click.
    AddItems({{"0", "z", "9"}});
    EXPECT_EQ(Captions().back(), "0");
}

TEST_F(SelectPanelTest, LookupButtonsFocusTheirEditorAndAskTheForm) {
    struct TCase {
        TSelectStyle Style;
        TF2Button* TSelectPanel::*Button;
        // A function rather than a member pointer, because the editors and the list have different
        // pointer types, and pointers to members of different types do not convert to a common
        // one.
        TWinControl* (*Editor)(TSelectPanel*);
    };
    const TCase cases[] = {
        {sp_Range, &TSelectPanel::StartButton,
         [](TSelectPanel* p) -> TWinControl* { return p->StartEdit; }},
        {sp_Range, &TSelectPanel::EndButton,
         [](TSelectPanel* p) -> TWinControl* { return p->EndEdit; }},
        {sp_Discrete, &TSelectPanel::ListButton,
         [](TSelectPanel* p) -> TWinControl* { return p->ItemListView; }},
    };
    for (const TCase& c : cases) {
        auto* panel = Window.Add<TSelectPanel>();
        panel->SetStyle(c.Style);
        TWinControl* editor = c.Editor(panel);
        std::vector<TWinControl*> opened;
        panel->OnOpenWinClick = [&](TSelectPanel* senderParent, TWinControl* sender) {
            EXPECT_EQ(senderParent, panel);
            opened.push_back(sender);
        };
        // Messages from the row before are dropped, so the count below covers this click alone.
        // That count is an ASSERT because the next lines read element 0.
        Window.UserMessages.clear();
        MouseClick(panel->*c.Button, 3, 3);
        EXPECT_TRUE(editor->Focused());
        ASSERT_EQ(Window.UserMessages.size(), 1u);
        EXPECT_EQ(Window.UserMessages[0].Msg, WM_OPENWIN);
        // The message carries the editor that was focused, not the button that was clicked, and
        // the event is given the same control.
        EXPECT_EQ(LParamToControl(Window.UserMessages[0].LParam), editor);
        EXPECT_EQ(opened, std::vector<TWinControl*>{editor});
    }
}

// Disabling the panel has to reach the controls of the list too, although the range is the style
// in use. The extra check of a named button guards against a walk that visits nothing and so finds
// nothing enabled.
TEST_F(SelectPanelTest, EnabledReachesEveryControlInside) {
    Panel->SetEnabled(false);
    std::vector<TControl*> enabled;
    Panel->ForEachControl(
        [&](TControl* control) {
            if (control->Enabled())
                enabled.push_back(control);
        },
        true);
    EXPECT_TRUE(enabled.empty());
    EXPECT_FALSE(Panel->ClearButton->Enabled());
}

// The panel does not keep the focus it is given; with the list active it passes it on, so keys
// reach the items straight away.
TEST_F(SelectPanelTest, FocusGoesOnToTheListWhenTheListIsActive) {
    Panel->SetStyle(sp_Discrete);
    Panel->SetFocus();
    EXPECT_TRUE(Panel->ItemListView->Focused());
}

// The blank text is what an untouched editor reads as. With a middle field of 1 the literals stay
// and the places become spaces, giving "  /  /    "; with 0 the literals are not part of the text
// and nothing is left.
TEST_F(SelectPanelTest, EditMaskGivesTheBlankTextAndKeepsTheStart) {
    struct TCase {
        const char* Mask;
        const char* Blank;
    };
    const TCase cases[] = {
        {"!99/99/9999;1;_", "  /  /    "}, {"99:99;0;_", ""}, {"000000;1;_", "      "}, {"", ""}};
    int changes = 0;
    Panel->StartEdit->OnChange = [&](TObject*) { ++changes; };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mask);
        Panel->SetEditMask(c.Mask);
        EXPECT_EQ(Panel->BlankText(), c.Blank);
        EXPECT_EQ(Panel->EndEdit->EditMask(), c.Mask);
    }
    Panel->StartEdit->SetText("12");
    // Counting starts here, because the text assignment just before may raise a change of its own.
    // Putting "12" under a six-place mask pads it to "12    ", yet this must not look like an edit
    // to the form.
    changes = 0;
    Panel->SetEditMask("000000;1;_");
    EXPECT_EQ(Panel->StartText(), "12    ");
    EXPECT_EQ(changes, 0);
}

// The delete and clear buttons are not part of this property; they have glyphs of their own from
// construction.
TEST_F(SelectPanelTest, GlyphIndexReachesTheThreeLookupButtons) {
    Panel->SetGlyphIndex(47);
    EXPECT_EQ(Panel->GlyphIndex(), 47);
    for (TF2Button* button : {Panel->StartButton, Panel->EndButton, Panel->ListButton})
        EXPECT_EQ(button->GlyphIndex(), 47);
}

// Children that speak for themselves are the editors and the list; the panes, labels, check
// box and buttons hand their events to the panel, with coordinates in the panel's client area.
TEST_F(SelectPanelTest, ChildEventsReachThePanelEvents) {
    std::vector<std::string> log;
    // The panel is told apart by identity and other senders by class name. The cast holds because
    // the senders in this test are controls.
    auto name = [this](TObject* sender) {
        return sender == Panel ? std::string("Panel")
                               : std::string(static_cast<TComponent*>(sender)->ClassName());
    };
    Panel->OnMouseDown = [&](TObject* sender, TMouseButton, TShiftState, int x, int y) {
        log.push_back("down " + name(sender) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    Panel->OnClick = [&](TObject* sender) { log.push_back("click " + name(sender)); };
    Panel->OnKeyDown = [&](TObject* sender, uint16_t&, TShiftState) {
        log.push_back("key " + name(sender));
    };
    Panel->OnDragDrop = [&](TObject* sender, TObject*, int x, int y) {
        log.push_back("drop " + name(sender) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    Panel->OnGetSiteInfo = [&](TObject* sender, TControl* client, TRect&, TPoint, bool&) {
        log.push_back("site " + name(sender) + " " + name(client));
    };
    TLabel* label = Panel->BeginLabel;
    // The label sits in the range pane, so a point in it is moved by both offsets to reach the
    // panel's client area. The 1 and 2 are those of the message sent below.
    int labelX = Panel->RangePanel->Left() + label->Left() + 1;
    int labelY = Panel->RangePanel->Top() + label->Top() + 2;
    label->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(1, 2));
    // The same point sent to an editor stays 1,2 and names the editor as sender, since editors
    // report in their own coordinates.
    Panel->StartEdit->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(1, 2));
    Panel->RangePanel->Click();
    Panel->StartEdit->Click();
    Panel->EndEdit->Perform(WM_KEYDOWN, VK_DOWN);
    Panel->RangePanel->DragDrop(nullptr, 4, 5);
    TRect influence;
    bool canDock = false;
    // The call passes no client, yet the log expects the panel in that place: the event is given
    // the panel itself as client.
    Panel->ItemListView->DoGetSiteInfo(nullptr, influence, TPoint{}, canDock);
    EXPECT_EQ(log,
              (std::vector<std::string>{
                  "down Panel " + std::to_string(labelX) + "," + std::to_string(labelY),
                  "down TKivMaskEdit 1,2", "click Panel", "click TKivMaskEdit", "key TKivMaskEdit",
                  "drop Panel " + std::to_string(Panel->RangePanel->Left() + 4) + "," +
                      std::to_string(Panel->RangePanel->Top() + 5),
                  "site TKivListView Panel"}));
}

// The index counts from 0, so "b" logs as "b1". Selecting and deselecting raise one event each,
// even though the range style is in use and the list is not showing.
TEST_F(SelectPanelTest, ListSelectionReachesOnItemSelectWithTheIndex) {
    AddItems({{"a"}, {"b"}});
    std::vector<std::string> log;
    Panel->OnItemSelect = [&](TObject* sender, TListItem* item, int index, bool selected) {
        EXPECT_EQ(sender, Panel->ItemListView);
        log.push_back(item->Caption() + std::to_string(index) + (selected ? "+" : "-"));
    };
    Panel->Items()->Item(1)->SetSelected(true);
    Panel->Items()->Item(1)->SetSelected(false);
    EXPECT_EQ(log, (std::vector<std::string>{"b1+", "b1-"}));
}

// Writes the form as text, reads it into a second form and compares the panels. The classes are
// registered first so that the reader can create them by name.
TEST_F(SelectPanelTest, StoredFormPutsTheUserChoiceOnTheCheckBox) {
    RegisterInterfaceClasses();
    Panel->SetStyle(sp_UserChoice);
    Panel->SetUserChoice(false);
    Panel->SetValueType(vt_Date);
    TStringList hints{"box"};
    Panel->SetChildHints(&hints);
    AnsiString text = WriteComponentText(Window.Form.get());
    // These properties are at their defaults and stay out of the text. GlyphIndex is the exception
    // checked below: it is written even with its initial value of 8.
    for (const char* name : {"AutoChangeDateSite", "CheckDuplicate", "DateType", "SortListBox"})
        EXPECT_EQ(text.find(name), AnsiString::npos) << name;
    EXPECT_NE(text.find("GlyphIndex = 8"), AnsiString::npos);

    TComponentPtr<TForm> copy(CreateComponent<TForm>(nullptr));
    ReadComponentText(text, copy.get());
    auto* panel = dynamic_cast<TSelectPanel*>(copy->FindComponent("Panel"));
    // Stops the test here if the name or the class does not match, because the lines below use the
    // pointer.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Style(), sp_UserChoice);
    EXPECT_FALSE(panel->UserChoice());
    EXPECT_FALSE(panel->TypeCheckBox->Checked());
    EXPECT_EQ(panel->ValueType(), vt_Date);
    EXPECT_EQ(panel->TypeCheckBox->Hint(), "box");
    // A style change normally swaps the two sizes. Equal bounds show that reading the style back
    // does not leave the panel with the wrong one.
    EXPECT_EQ(panel->BoundsRect(), Panel->BoundsRect());
}

} // namespace
