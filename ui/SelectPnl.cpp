// TSelectPanel: a group box for one selection condition, as a range of two texts or as a list
// of chosen values, with lookup buttons that ask the form for a window to choose from.
#include "ui/SelectPnl.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/classes/StringsInfo.h"
#include "ui/OpenWin.h"

#include <algorithm>
#include <iterator>

namespace {

// The default hints, by position in ChildHints.
const char* const kDefaultChildHints[] = {
    "用户自定输入方式",  "区间选择-起始信息",     "区间选择-起始信息开窗",
    "区间选择-截止信息", "区间选择-截止信息开窗", "多选-己选择的信息",
    "多选-信息开窗",     "多选-删除一笔信息",     "多选-删除己选信息",
};

// The panel's own texts are GB2312 on every system, as the texts of the suite's forms are: the
// form's interface-text conversion adapts them.
AnsiString GBText(std::string_view utf8) {
    return Utf8ToAnsi(utf8, kCodePageGBK);
}

// Width and height of the square buttons, used both by CreateLookupButton and by CreateListButton.
constexpr int kButtonSize = 23;

} // namespace

// The names stand in the order of the enumerators in the header, and so they do in the three
// tables below. A new enumerator needs its name at the same position here.
const TEnumInfo& EnumTypeInfo(TSelectStyle) {
    static const TEnumInfo info("TSelectStyle", {"sp_Range", "sp_Discrete", "sp_UserChoice"});
    return info;
}

const TEnumInfo& EnumTypeInfo(TValueType) {
    static const TEnumInfo info(
        "TValueType", {"vt_String", "vt_Number", "vt_Date", "vt_Time", "vt_Float", "vt_OtherMask"});
    return info;
}

const TEnumInfo& EnumTypeInfo(TDateType) {
    static const TEnumInfo info("TDateType", {"dt_NoneCare", "dt_YYYYMMDD", "dt_MMDDYYYY",
                                              "dt_DDMMYYYY", "dt_YYMMDD", "dt_YYYMMDD"});
    return info;
}

const TEnumInfo& EnumTypeInfo(TCheckDuplicate) {
    static const TEnumInfo info("TCheckDuplicate",
                                {"cd_None", "cd_CheckCase", "cd_CaseInsensitive"});
    return info;
}

// The table is built on the first call and shared by all panels afterwards. Style is listed before
// UserChoice and UseVertical because their setters ignore a value that does not fit the present
// style: UserChoice needs sp_UserChoice, UseVertical needs sp_Range. A reader that sets the
// properties in this order has the style in place by then.
const TClassInfo& TSelectPanel::StaticClassInfo() {
    using C = TSelectPanel;
    static const TClassInfo info =
        TPublished<C, TGroupBox>("TSelectPanel")
            .Property("Style", &C::Style, &C::SetStyle)
            .Property("UserChoice", &C::UserChoice, &C::SetUserChoice)
            .Property("HintWord", &C::HintWord, &C::SetHintWord)
            .Property("BeginWords", &C::BeginWords, &C::SetBeginWords)
            .Property("FinalWords", &C::FinalWords, &C::SetFinalWords)
            .Property("ChildHints", &C::ChildHints, &C::SetChildHints)
            .Property("EditMask", &C::EditMask, &C::SetEditMask)
            .Property("ValueType", &C::ValueType, &C::SetValueType)
            .Property("DateType", &C::DateType, &C::SetDateType)
            .Default(dt_NoneCare)
            .Property("DateSign", &C::DateSign, &C::SetDateSign)
            .Property("AutoChangeDateSite", &C::AutoChangeDateSite, &C::SetAutoChangeDateSite)
            .Default(true)
            .Property("Discard", &C::Discard, &C::SetDiscard)
            .Property("UseDiscard", &C::UseDiscard, &C::SetUseDiscard)
            .Property("CanOpenWin", &C::CanOpenWin, &C::SetCanOpenWin)
            .Property("GlyphIndex", &C::GlyphIndex, &C::SetGlyphIndex)
            .Default(0)
            .Property("UseVertical", &C::UseVertical, &C::SetUseVertical)
            .Property("OtherWidth", &C::OtherWidth, &C::SetOtherWidth)
            .Property("OtherHeight", &C::OtherHeight, &C::SetOtherHeight)
            .Property("CheckDuplicate", &C::CheckDuplicate, &C::SetCheckDuplicate)
            .Default(cd_None)
            .Property("SortListBox", &C::SortListBox, &C::SetSortListBox)
            .Default(false)
            .Property("Items", &C::Items, &C::SetItems)
            .Property("Columns", &C::Columns, &C::SetColumns)
            .Property("ColumnCaptions", &C::ColumnCaptions, &C::SetColumnCaptions)
            .Property("ShowColumnHeader", &C::ShowColumnHeader, &C::SetShowColumnHeader)
            .Property("HideSelection", &C::HideSelection, &C::SetHideSelection)
            .Property("ColumnsAutoSize", &C::ColumnsAutoSize, &C::SetColumnsAutoSize)
            .Property("OnTypeClick", &C::OnTypeClick)
            .Property("OnClearClick", &C::OnClearClick)
            .Property("OnOpenWinClick", &C::OnOpenWinClick)
            .Property("OnDeleteClick", &C::OnDeleteClick)
            .Property("OnStyleChanging", &C::OnStyleChanging)
            .Property("OnStyleChange", &C::OnStyleChange)
            .Property("OnItemSelect", &C::OnItemSelect)
            .Property("OnItemChange", &C::OnItemChange)
            .Property("OnItemChanging", &C::OnItemChanging);
    return info;
}

// Both word lists start with two entries because CreateChildren reads entry 1 of each without
// checking the count. The lists must exist before the children are made, and the children before
// ForwardChildEvents connects to them.
TSelectPanel::TSelectPanel(TComponent* owner)
    : TGroupBox(owner), hintWord_(GBText("区间选择")),
      beginWords_(std::make_unique<TStringList>(TStringList{GBText("起"), GBText("起")})),
      finalWords_(std::make_unique<TStringList>(TStringList{GBText("止"), GBText("止")})),
      childHints_(std::make_unique<TStringList>()),
      columnCaptions_(std::make_unique<TStringList>()) {
    SetBounds(Left(), Top(), 353, 45);
    for (const char* hint : kDefaultChildHints)
        childHints_->Add(GBText(hint));
    // Connected only after the default hints are in, since ApplyChildHints writes through the
    // child pointers, which are still null until CreateChildren has run.
    childHints_->OnChange = [this](TStringList&) { ApplyChildHints(); };
    CreateChildren();
    ForwardChildEvents();
}

// The children go first, while the panel's lists and events still exist for their handlers.
TSelectPanel::~TSelectPanel() {
    // The exact reverse of the order in CreateChildren, so the contents of a pane are deleted
    // before the pane itself. A child added there needs its place here too.
    TControl* children[] = {ItemListView, ClearButton, DeleteButton, ListButton,  ListPanel,
                            EndButton,    EndEdit,     EndLabel,     StartButton, StartEdit,
                            BeginLabel,   RangePanel,  TypeCheckBox};
    for (TControl* child : children)
        TComponentDeleter()(child);
}

TPanel* TSelectPanel::CreatePane() {
    auto* pane = CreateComponent<TPanel>(this);
    pane->SetParent(this);
    pane->SetAlign(alNone);
    pane->SetBevelInner(bvNone);
    pane->SetBevelOuter(bvNone);
    pane->SetCaption(" ");
    // The pane reaches from its own corner to the panel's right and bottom edges, less the bevel
    // and 2 pixels. For a panel of 353 by 45, a pane at 0, 0 with a bevel width of 1 becomes 350
    // by 42.
    pane->SetBounds(pane->Left(), pane->Top(), Width() - pane->Left() - pane->BevelWidth() - 2,
                    Height() - pane->Top() - pane->BevelWidth() - 2);
    return pane;
}

TLabel* TSelectPanel::CreateRangeLabel(const AnsiString& caption) {
    auto* label = CreateComponent<TLabel>(this);
    label->SetParent(RangePanel);
    label->SetCaption(caption);
    label->SetAutoSize(true);
    label->SetParentFont(true);
    return label;
}

TKivMaskEdit* TSelectPanel::CreateRangeEditor(int height) {
    auto* editor = CreateComponent<TKivMaskEdit>(this);
    editor->SetParent(RangePanel);
    editor->SetHeight(height);
    editor->SetEditMask("");
    editor->SetText("");
    editor->SetParentFont(true);
    return editor;
}

// The button starts with the panel's present glyph number; later changes reach it through
// SetGlyphIndex. The range buttons are made with autoAlign true, the list's button with false.
TF2Button* TSelectPanel::CreateLookupButton(TWinControl* parent, bool autoAlign) {
    auto* button = CreateComponent<TF2Button>(this);
    button->SetParent(parent);
    button->SetAutoAlign(autoAlign);
    button->SetFlat(true);
    button->SetGlyphIndex(glyphIndex_);
    button->SetNumGlyphs(1);
    button->SetBounds(button->Left(), button->Top(), kButtonSize, kButtonSize);
    return button;
}

TGSpeedButton* TSelectPanel::CreateListButton(int glyphIndex, int numGlyphs) {
    auto* button = CreateComponent<TGSpeedButton>(this);
    button->SetParent(ListPanel);
    button->SetFlat(true);
    button->SetGlyphIndex(glyphIndex);
    button->SetNumGlyphs(numGlyphs);
    button->SetBounds(button->Left(), button->Top(), kButtonSize, kButtonSize);
    return button;
}

// Order matters here: a pane must exist before the children that are parented to it, and StartEdit
// before EndEdit, which copies its height. The destructor relies on the same order, reversed.
void TSelectPanel::CreateChildren() {
    TypeCheckBox = CreateComponent<TKivCheckBox>(this);
    TypeCheckBox->SetParent(this);
    TypeCheckBox->SetBounds(16, 17, TypeCheckBox->Width(), TypeCheckBox->Height());
    TypeCheckBox->SetCaption(hintWord_);
    TypeCheckBox->SetParentFont(true);
    TypeCheckBox->SetChecked(Designing());

    RangePanel = CreatePane();
    // Entry 1 is the two-row caption; AssignWords later picks the entry by style.
    BeginLabel = CreateRangeLabel((*beginWords_)[1]);
    StartEdit = CreateRangeEditor(24);
    StartButton = CreateLookupButton(RangePanel, true);
    EndLabel = CreateRangeLabel((*finalWords_)[1]);
    EndEdit = CreateRangeEditor(StartEdit->Height());
    EndButton = CreateLookupButton(RangePanel, true);

    ListPanel = CreatePane();
    ListButton = CreateLookupButton(ListPanel, false);
    DeleteButton = CreateListButton(47, 1);
    ClearButton = CreateListButton(4, 2);
    ItemListView = CreateComponent<TKivListView>(this);
    ItemListView->SetParent(ListPanel);
    ItemListView->SetHeight(ListPanel->Height());
    ItemListView->SetCursor(crHandPoint);
    ItemListView->SetEnabled(true);
    ItemListView->SetMultiSelect(true);
    ItemListView->SetRowSelect(true);
    ItemListView->SetShowColumnHeaders(false);
    ItemListView->SetSortType(stNone);
    ItemListView->SetViewStyle(vsReport);
    ItemListView->SetReadOnly(true);
    ItemListView->SetHideSelection(false);
}

// In sp_UserChoice the check box itself decides, not userChoice_. In sp_Discrete the result is
// false whatever the box holds.
bool TSelectPanel::RangeActive() const {
    return style_ == sp_Range || (style_ == sp_UserChoice && TypeCheckBox->Checked());
}

// At run time OnStyleChanging may refuse the change through accept, or replace the style, which it
// gets by reference; the rest of the method works with the replaced value. A refusal leaves the
// panel untouched.
void TSelectPanel::SetStyle(TSelectStyle style) {
    TSelectStyle now = style_;
    if (!Designing() && OnStyleChanging) {
        bool accept = true;
        OnStyleChanging(this, now, style, accept);
        if (!accept)
            return;
    }
    UpdatePaneVisibility(style);
    // Sizes are exchanged only when the one-row range is entered or left. With the default other
    // size, going from sp_Range at 353 by 45 to sp_Discrete gives a panel of 200 by 105 and
    // remembers 353 by 45 for the way back. Between sp_Discrete and sp_UserChoice the size stays.
    // While a form is being read nothing is exchanged, so the stored sizes are kept as they are.
    if (style != now && (style == sp_Range || now == sp_Range) && !useVertical_ &&
        !HasState(csReading))
        SwapOtherSize();
    // The new style is passed along because style_ still holds the old one.
    LayoutStyle(style);
    if (!Designing() && OnStyleChange)
        OnStyleChange(this, now, style);
    // Assigned last, so Style() and RangeActive() still answer for the old style inside
    // OnStyleChange; a handler should use the style it is given.
    style_ = style;
}

void TSelectPanel::UpdatePaneVisibility(TSelectStyle style) {
    if (Designing())
        return;
    // The check box comes first because the range pane's state is derived from it. The list pane
    // is then the opposite of the range pane, so one of the two is shown: the range for sp_Range,
    // the list for sp_Discrete, and for sp_UserChoice whichever the box selects.
    TypeCheckBox->SetVisible(style == sp_UserChoice);
    RangePanel->SetVisible(style == sp_Range ||
                           (TypeCheckBox->Visible() && TypeCheckBox->Checked()));
    ListPanel->SetVisible(!RangePanel->Visible());
    if (ComponentState() != 0)
        Perform(WM_SIZE);
}

// Ignored outside sp_UserChoice. TypeCheckBoxClick is what stores the value and switches the
// panes, so an assignment in code takes the same path as a click and calls OnTypeClick at run time
// as well.
void TSelectPanel::SetUserChoice(bool userChoice) {
    if (style_ != sp_UserChoice)
        return;
    TypeCheckBox->SetChecked(userChoice);
    TypeCheckBoxClick();
}

// The event comes last, so its handler finds UserChoice and the visible pane already switched.
void TSelectPanel::TypeCheckBoxClick() {
    if (style_ != sp_UserChoice)
        return;
    userChoice_ = TypeCheckBox->Checked();
    PlaceCheckBoxAndPanes();
    UpdatePaneVisibility(style_);
    if (!Designing() && OnTypeClick)
        OnTypeClick(this);
}

void TSelectPanel::SetHintWord(const AnsiString& hintWord) {
    TypeCheckBox->SetCaption(hintWord);
    FitCheckBox();
    hintWord_ = hintWord;
}

void TSelectPanel::ShowWord(TLabel* label, const TStrings& list, int index) {
    if (list.Empty())
        return;
    // A list with one entry serves both layouts: index 1 becomes min(1, 0) = 0.
    label->SetCaption(list[std::min(index, list.Count() - 1)]);
}

// The list is cleared before words is checked, so null or empty words leave it empty while the
// label keeps its old caption. Entries past the second are dropped: three words keep the first
// two.
void TSelectPanel::AssignWords(TStrings& list, TLabel* label, const TStrings* words) {
    list.Clear();
    if (words == nullptr || words->Empty())
        return;
    for (int i = 0; i < std::min(words->Count(), 2); ++i)
        list.Add((*words)[i]);
    ShowWord(label, list, style_ == sp_UserChoice ? 1 : 0);
    // WndProc answers this message with Relayout, which makes room for the new caption.
    Perform(WM_SIZE);
}

void TSelectPanel::SetBeginWords(const TStrings* words) {
    AssignWords(*beginWords_, BeginLabel, words);
}

void TSelectPanel::SetFinalWords(const TStrings* words) {
    AssignWords(*finalWords_, EndLabel, words);
}

// Null is ignored. Assign raises the list's OnChange, and that passes the hints on to the
// children.
void TSelectPanel::SetChildHints(const TStrings* hints) {
    if (hints != nullptr)
        childHints_->Assign(*hints);
}

// The order of the array is the meaning of the positions in ChildHints and must match
// kDefaultChildHints. The shorter of the two sides sets the count: three hints reach TypeCheckBox,
// StartEdit and StartButton and leave the other children's hints alone, while entries past the
// ninth are not used.
void TSelectPanel::ApplyChildHints() {
    TControl* children[] = {TypeCheckBox, StartEdit,  StartButton,  EndEdit,    EndButton,
                            ItemListView, ListButton, DeleteButton, ClearButton};
    int count = std::min(childHints_->Count(), static_cast<int>(std::size(children)));
    for (int i = 0; i < count; ++i)
        children[i]->SetHint((*childHints_)[i]);
}

// The start editor is emptied under the new mask, so that its text is the blank text of that
// mask (an editor keeps its text through a change of mask); its change notifications stay
// quiet meanwhile.
void TSelectPanel::SetEditMask(const AnsiString& mask) {
    editMask_ = mask;
    AnsiString text = StartEdit->Text();
    StartEdit->ChangeLocked = true;
    StartEdit->SetEditMask(mask);
    EndEdit->SetEditMask(mask);
    StartEdit->SetText("");
    blankText_ = StartEdit->Text();
    // The user's text returns before the lock is lifted, so neither the emptying nor the restoring
    // calls the start editor's OnChange.
    StartEdit->SetText(text);
    StartEdit->ChangeLocked = false;
}

void TSelectPanel::SetCanOpenWin(bool canOpenWin) {
    if (canOpenWin == canOpenWin_)
        return;
    canOpenWin_ = canOpenWin;
    for (TF2Button* button : {ListButton, StartButton, EndButton})
        button->SetVisible(canOpenWin);
    Perform(WM_SIZE);
}

void TSelectPanel::SetGlyphIndex(int index) {
    if (index == glyphIndex_)
        return;
    // A failure leaves the buttons without pictures and the number as it was.
    try {
        // The other two buttons take the number that StartButton reports back, not the one
        // requested, so the three agree even if the button settles on a different one. glyphIndex_
        // changes only after all three calls have succeeded.
        StartButton->SetGlyphIndex(index);
        EndButton->SetGlyphIndex(StartButton->GlyphIndex());
        ListButton->SetGlyphIndex(StartButton->GlyphIndex());
        glyphIndex_ = index;
    } catch (...) {
        for (TF2Button* button : {StartButton, EndButton, ListButton})
            button->SetGlyphIndex(0);
    }
}

// Ignored outside sp_Range. One row and two rows each have their own size, so the switch exchanges
// it with the remembered one, except while a form is being read, when the stored size already
// fits.
void TSelectPanel::SetUseVertical(bool useVertical) {
    if (style_ != sp_Range || useVertical == useVertical_)
        return;
    useVertical_ = useVertical;
    if (!HasState(csReading))
        SwapOtherSize();
    Relayout();
}

// The rule is taken first, so that the list is sorted by the comparison that finds duplicates.
void TSelectPanel::SetCheckDuplicate(TCheckDuplicate checkDuplicate) {
    checkDuplicate_ = checkDuplicate;
    // RemoveDuplicates compares neighbours only, so equal captions must first be brought together:
    // B, A, B has no equal neighbours, but sorted as A, B, B it loses one B. Going back to cd_None
    // leaves the sorting switched on.
    if (checkDuplicate != cd_None)
        SetSortListBox(true);
    if (!RangeActive())
        RemoveDuplicates();
}

void TSelectPanel::SetEnabled(bool enabled) {
    TGroupBox::SetEnabled(enabled);
    ForEachControl([enabled](TControl* control) { control->SetEnabled(enabled); }, true);
}

void TSelectPanel::SetFocus() {
    TGroupBox::SetFocus();
    if (!RangeActive())
        ItemListView->SetFocus();
}

// The editor takes the focus before the form is asked. SendOpenWin returns only after the form has
// handled the message, so OnOpenWinClick runs after that. The request goes to the panel's owner,
// not its parent; an owner that is no control gets none, but the event is still called.
void TSelectPanel::LookupClick(TWinControl* editor) {
    if (Designing())
        return;
    if (editor->CanFocus())
        editor->SetFocus();
    SendOpenWin(Owner(), editor);
    if (OnOpenWinClick)
        OnOpenWinClick(this, editor);
}

// The group box handles the message first, so Relayout works on its result. Setters such as
// SetCanOpenWin send WM_SIZE themselves to get here without a change of size.
void TSelectPanel::WndProc(TMessage& message) {
    TGroupBox::WndProc(message);
    if (message.Msg == WM_SIZE)
        Relayout();
}

// Captions take a different amount of room in another font, so the layout is redone once the base
// class has dealt with the change.
void TSelectPanel::FontChanged() {
    TGroupBox::FontChanged();
    Relayout();
}
