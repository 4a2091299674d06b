// TSelectPanel: a group box for one selection condition, as a range of two texts or as a list
// of chosen values, with lookup buttons that ask the form for a window to choose from.
#pragma once

#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "ui/F2Button.h"
#include "ui/GSpdBtn.h"
#include "ui/SelectPnlEditors.h"

#include <memory>

// The order of the values is part of stored forms.
enum TSelectStyle { sp_Range, sp_Discrete, sp_UserChoice };
enum TValueType { vt_String, vt_Number, vt_Date, vt_Time, vt_Float, vt_OtherMask };
enum TDateType { dt_NoneCare, dt_YYYYMMDD, dt_MMDDYYYY, dt_DDMMYYYY, dt_YYMMDD, dt_YYYMMDD };
enum TCheckDuplicate { cd_None, cd_CheckCase, cd_CaseInsensitive };
const TEnumInfo& EnumTypeInfo(TSelectStyle);
const TEnumInfo& EnumTypeInfo(TValueType);
const TEnumInfo& EnumTypeInfo(TDateType);
const TEnumInfo& EnumTypeInfo(TCheckDuplicate);

class TSelectPanel;

using TOpenWinClickEvent = TEvent<void(TSelectPanel* SenderParent, TWinControl* Sender)>;
using TDeleteClickEvent = TEvent<void(TObject* Sender, bool& Accept)>;
using TStyleChangingEvent =
    TEvent<void(TObject* Sender, TSelectStyle NowStyle, TSelectStyle& NewStyle, bool& Accept)>;
using TStyleChangeEvent =
    TEvent<void(TObject* Sender, TSelectStyle OldStyle, TSelectStyle NewStyle)>;
using TListViewSelectItemEvent =
    TEvent<void(TObject* Sender, TListItem* xItem, int xIndex, bool xIsSelect)>;
using TListViewDataChangeEvent = TEvent<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TListViewDataChangingEvent =
    TEvent<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;

// The panel shows a range pane (StartEdit and EndEdit with their labels and lookup buttons), a
// list pane (ItemListView with its lookup, delete and clear buttons), or, in sp_UserChoice, a
// check box that switches between the two. What a form reads: the range when RangeActive(),
// that is StartText() and EndText() (in order once the focus has left the panel), else the
// items of ItemListView in list order.
class TSelectPanel : public TGroupBox {
public:
    explicit TSelectPanel(TComponent* owner);
    ~TSelectPanel() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TSelectStyle Style() const { return style_; }
    void SetStyle(TSelectStyle style);
    // In sp_UserChoice: true while the range pane is the active one.
    bool UserChoice() const { return userChoice_; }
    void SetUserChoice(bool userChoice);
    // The caption of TypeCheckBox.
    const AnsiString& HintWord() const { return hintWord_; }
    void SetHintWord(const AnsiString& hintWord);
    // Captions of BeginLabel and EndLabel: entry 0 for the one-row range, entry 1 for two rows.
    TStrings* BeginWords() const { return beginWords_.get(); }
    void SetBeginWords(const TStrings* words);
    TStrings* FinalWords() const { return finalWords_.get(); }
    void SetFinalWords(const TStrings* words);
    // The hints of the children, by position (see ApplyChildHints).
    TStrings* ChildHints() const { return childHints_.get(); }
    void SetChildHints(const TStrings* hints);

    // The edit mask of both range editors, and the text of an empty one under it.
    const AnsiString& EditMask() const { return editMask_; }
    void SetEditMask(const AnsiString& mask);
    const AnsiString& BlankText() const { return blankText_; }
    // How the exit check reads and orders the range.
    TValueType ValueType() const { return valueType_; }
    void SetValueType(TValueType valueType) { valueType_ = valueType; }
    TDateType DateType() const { return dateType_; }
    void SetDateType(TDateType dateType) { dateType_ = dateType; }
    const AnsiString& DateSign() const { return dateSign_; }
    void SetDateSign(const AnsiString& dateSign) { dateSign_ = dateSign; }
    bool AutoChangeDateSite() const { return autoChangeDateSite_; }
    void SetAutoChangeDateSite(bool autoChange) { autoChangeDateSite_ = autoChange; }
    const AnsiString& Discard() const { return discard_; }
    void SetDiscard(const AnsiString& discard) { discard_ = discard; }
    bool UseDiscard() const { return useDiscard_; }
    void SetUseDiscard(bool useDiscard) { useDiscard_ = useDiscard; }

    // Whether the three lookup buttons are shown, and their glyph number.
    bool CanOpenWin() const { return canOpenWin_; }
    void SetCanOpenWin(bool canOpenWin);
    int GlyphIndex() const { return glyphIndex_; }
    void SetGlyphIndex(int index);
    // In sp_Range: the range in two rows instead of one.
    bool UseVertical() const { return useVertical_; }
    void SetUseVertical(bool useVertical);
    // The remembered other size, exchanged with the panel's when its shape changes.
    int OtherWidth() const { return otherWidth_; }
    void SetOtherWidth(int width) { otherWidth_ = width; }
    int OtherHeight() const { return otherHeight_; }
    void SetOtherHeight(int height) { otherHeight_ = height; }

    // The list: duplicate removal, sorting, items, columns and their captions.
    TCheckDuplicate CheckDuplicate() const { return checkDuplicate_; }
    void SetCheckDuplicate(TCheckDuplicate checkDuplicate);
    bool SortListBox() const { return sortListBox_; }
    void SetSortListBox(bool sort);
    TListItems* Items() const { return ItemListView->Items(); }
    void SetItems(const TListItems* items) { ItemListView->SetItems(items); }
    TListColumns* Columns() const { return ItemListView->Columns(); }
    void SetColumns(const TListColumns* columns) { ItemListView->SetColumns(columns); }
    // A fresh copy of the column captions on every read; assigning rebuilds the columns.
    TStrings* ColumnCaptions() const;
    void SetColumnCaptions(const TStrings* captions);
    bool ShowColumnHeader() const { return ItemListView->ShowColumnHeaders(); }
    void SetShowColumnHeader(bool show) { ItemListView->SetShowColumnHeaders(show); }
    bool HideSelection() const { return ItemListView->HideSelection(); }
    void SetHideSelection(bool hide) { ItemListView->SetHideSelection(hide); }
    bool ColumnsAutoSize() const { return ItemListView->ColumnsAutoSize; }
    void SetColumnsAutoSize(bool autoSize) { ItemListView->ColumnsAutoSize = autoSize; }
    // Column 0 is the caption, column k >= 1 sub-item k - 1.
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return sortAscending_; }

    // The range texts as the editors hold them.
    const AnsiString& StartText() const { return StartEdit->Text(); }
    const AnsiString& EndText() const { return EndEdit->Text(); }
    // Whether the range is the shape the user states (else the list).
    bool RangeActive() const;

    // Gives every control inside the panel the same enabled state.
    void SetEnabled(bool enabled) override;
    // Focuses the panel, and then the list when the list is the active shape.
    void SetFocus() override;

    // The exit check's date reading: the day number of a range text, 0 when it is no date.
    int ParseRangeDate(const AnsiString& text) const;
    // Puts two dates in order (written back as typed).
    void OrderDateRange();
    // Shows the panes for a style (nothing while designed).
    void UpdatePaneVisibility(TSelectStyle style);
    // Exchanges the panel's size with OtherWidth and OtherHeight.
    void SwapOtherSize();
    // Refits the check box and lays the panel out for its style.
    void Relayout();
    // Gives the children the hints of ChildHints, position by position.
    void ApplyChildHints();
    // Deletes each item whose caption equals its predecessor's (by CheckDuplicate).
    void RemoveDuplicates();

    // The thirteen children, owned by the panel.
    TKivCheckBox* TypeCheckBox = nullptr;
    TPanel* RangePanel = nullptr;
    TLabel* BeginLabel = nullptr;
    TKivMaskEdit* StartEdit = nullptr;
    TF2Button* StartButton = nullptr;
    TLabel* EndLabel = nullptr;
    TKivMaskEdit* EndEdit = nullptr;
    TF2Button* EndButton = nullptr;
    TPanel* ListPanel = nullptr;
    TF2Button* ListButton = nullptr;
    TGSpeedButton* DeleteButton = nullptr;
    TGSpeedButton* ClearButton = nullptr;
    TKivListView* ItemListView = nullptr;

    TNotifyEvent OnTypeClick;
    TNotifyEvent OnClearClick;
    TOpenWinClickEvent OnOpenWinClick;
    TDeleteClickEvent OnDeleteClick;
    TStyleChangingEvent OnStyleChanging;
    TStyleChangeEvent OnStyleChange;
    TListViewSelectItemEvent OnItemSelect;
    TListViewDataChangeEvent OnItemChange;
    TListViewDataChangingEvent OnItemChanging;

protected:
    // WM_SIZE lays the panel out again, after the group box's own handling.
    void WndProc(TMessage& message) override;
    void FontChanged() override;
    // The exit check: tidies and orders the range, then calls OnExit.
    void DoExit() override;

private:
    bool Designing() const { return HasState(csDesigning); }
    void CreateChildren();
    TPanel* CreatePane();
    TLabel* CreateRangeLabel(const AnsiString& caption);
    TKivMaskEdit* CreateRangeEditor(int height);
    TF2Button* CreateLookupButton(TWinControl* parent, bool autoAlign);
    TGSpeedButton* CreateListButton(int glyphIndex, int numGlyphs);
    // Sets a label list from words (see SetBeginWords) and shows the entry of the style.
    void AssignWords(TStrings& list, TLabel* label, const TStrings* words);
    // Gives the label entry index of a label list; a shorter list gives its last entry, an
    // empty one leaves the caption alone.
    static void ShowWord(TLabel* label, const TStrings& list, int index);

    // Layout (SelectPnlLayout.cpp).
    void FitCheckBox();
    void LayoutStyle(TSelectStyle style);
    void PlacePanes(TPanel* front, TPanel* back);
    void PlaceCheckBoxAndPanes();
    void LayoutRangeOneRow();
    void LayoutRangeTwoRows();
    void LayoutList();

    // Reactions to the children (SelectPnl.cpp, SelectPnlList.cpp).
    void TypeCheckBoxClick();
    void LookupClick(TWinControl* editor);
    void ClearClick();
    void DeleteClick();
    void ColumnClick(int column);
    int CompareItems(TListItem* a, TListItem* b) const;
    int CompareTexts(const AnsiString& a, const AnsiString& b) const;

    // Event forwarding from the children to the panel's events (SelectPnlEvents.cpp).
    void ForwardChildEvents();
    void ForwardMouseEvents(TControl* child, bool childIsSender);
    void ForwardClickEvents(TControl* child, bool childIsSender);
    void ForwardDblClick(TControl* child, TObject* sender);
    void ForwardDragEvents(TControl* child);
    void ForwardDockEvents(TWinControl* child);
    void ForwardKeyEvents(TWinControl* child);
    void ForwardListEvents();
    TPoint ToPanel(const TControl* child, int x, int y) const;

    // The exit check (SelectPnlExit.cpp).
    void CheckRange();
    bool ShouldExchange(const AnsiString& start, const AnsiString& end);
    bool IsBlankOrDiscard(const AnsiString& text) const;

    TSelectStyle style_ = sp_Range;
    bool userChoice_ = true;
    AnsiString hintWord_;
    std::unique_ptr<TStringList> beginWords_;
    std::unique_ptr<TStringList> finalWords_;
    std::unique_ptr<TStringList> childHints_;
    std::unique_ptr<TStringList> columnCaptions_;
    AnsiString editMask_;
    AnsiString blankText_;
    TValueType valueType_ = vt_String;
    TDateType dateType_ = dt_NoneCare;
    AnsiString dateSign_ = "/";
    bool autoChangeDateSite_ = true;
    AnsiString discard_;
    bool useDiscard_ = false;
    bool canOpenWin_ = true;
    int glyphIndex_ = 8;
    bool useVertical_ = false;
    int otherWidth_ = 200;
    int otherHeight_ = 105;
    TCheckDuplicate checkDuplicate_ = cd_None;
    bool sortListBox_ = false;
    int sortColumn_ = 0;
    bool sortAscending_ = true;
};
