// TComboBox: an editor with a drop-down list of items, in five styles.
#include "platform/vcl/ComboBox.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"
#include "platform/vcl/ItemSelection.h"

// Keeps a text, a list of items and a selected index in step, and paints them as an edit field
// with a drop-down button. SetItemIndex copies the chosen item into the text, while changes to the
// list come back through a callback that sorts if needed and checks the selection again.
// TextChanged reports edits through OnChange, except while a selection is being applied. TComboBox
// adds no state and publishes the properties and events.
const TEnumInfo& EnumTypeInfo(TComboBoxStyle) {
    static const TEnumInfo info("TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList",
                                                   "csOwnerDrawFixed", "csOwnerDrawVariable"});
    return info;
}

const TClassInfo& TCustomComboBox::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomComboBox, TWinControl>("TCustomComboBox");
    return info;
}

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TItemList>()) {
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
    // Callers edit the list directly through Items, so this callback is how the control learns of
    // it.
    items_->OnItemsChanged = [this] { ItemsChanged(); };
}

TCustomComboBox::~TCustomComboBox() {
    // The list outlives this body by a moment, so the link is cut before a late notice could reach
    // a control being destroyed.
    items_->OnItemsChanged = nullptr;
}

void TCustomComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    Invalidate();
}

void TCustomComboBox::SetItemIndex(int index) {
    itemIndex_ = ValidItemIndex(*items_, index);
    // Remembered apart from the text, which may be edited later; ItemsChanged compares the list
    // with this copy.
    selectedText_ = itemIndex_ >= 0 ? (*items_)[itemIndex_] : AnsiString();
    // Raised around SetText so that TextChanged does not call Change for a selection made in code.
    selecting_ = true;
    SetText(selectedText_);
    selecting_ = false;
}

void TCustomComboBox::SetItemHeight(int height) {
    itemHeight_ = height;
    Invalidate();
}

void TCustomComboBox::SetSorted(bool sorted) {
    sorted_ = sorted;
    // Sorting happens when the flag is turned on; turning it off leaves the items in their present
    // order.
    if (sorted)
        SortItems(*items_);
}

void TCustomComboBox::ItemsChanged() {
    if (sorted_)
        SortItems(*items_);
    // Runs after sorting, so the index is checked against the final order. The text in the editor
    // stays even if the selection is dropped.
    itemIndex_ = KeptItemIndex(*items_, itemIndex_, selectedText_);
    Invalidate();
}

void TCustomComboBox::Change() {
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::TextChanged() {
    TWinControl::TextChanged();
    if (!selecting_)
        Change();
}

// An editor frame with the drop-down button at its right.
void TCustomComboBox::Paint() {
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    DrawEditFrame(*canvas, rect, Ctl3D());
    canvas->FillRect(rect);
    TRect button = Rect(rect.Right - 16, rect.Top, rect.Right, rect.Bottom);
    if (style_ != csSimple) {
        DrawButtonFace(*canvas, button, false, false);
        int cx = (button.Left + button.Right) / 2;
        int cy = (button.Top + button.Bottom) / 2;
        canvas->Pen()->SetColor(Enabled() ? clBtnText : clGrayText);
        // LineTo omits its end point, so the rows are 7, 5, 3 and 1 pixels wide and form an arrow
        // pointing down.
        for (int row = 0; row < 4; ++row) {
            canvas->MoveTo(cx - 3 + row, cy - 2 + row);
            canvas->LineTo(cx + 4 - row, cy - 2 + row);
        }
        rect.Right = button.Left;
    }
    InflateRect(rect, -1, 0);
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    // Has to follow FillRect, which paints nothing under a clear brush. It also keeps DrawText
    // from filling behind the text.
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->DrawText(Text(), rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

const TClassInfo& TComboBox::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TComboBox, TCustomComboBox>("TComboBox")
            .Property("Style", &TComboBox::Style, &TComboBox::SetStyle)
            .Default(csDropDown)
            .With(PublishLook)
            .With(PublishDrag)
            .Property("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount)
            .Default(8)
            .Property("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight)
            .Property("Items", &TComboBox::Items, &TComboBox::SetItems)
            .Property("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength)
            .Default(0)
            .Property("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted)
            .Default(false)
            .Property("Text", &TComboBox::Text, &TComboBox::SetText)
            .TypeName("TCaption")
            .With(PublishWindowed)
            .Property("OnChange", &TComboBox::OnChange)
            .Property("OnDropDown", &TComboBox::OnDropDown)
            .With(PublishMouseEvents);
    return info;
}

TComboBox::TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
