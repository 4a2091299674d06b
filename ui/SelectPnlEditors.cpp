// The three small editor classes of the selection panel: masked edit, list view, check box.
#include "ui/SelectPnlEditors.h"

#include "platform/classes/ClassBuilder.h"

// Gives the panel's editors, list and check box their own registered class names on top of the
// stock controls, and changes two behaviours: the masked editor drops change notifications while
// it is locked, and the list takes the focus before it handles a left press.
const TClassInfo& TKivMaskEdit::StaticClassInfo() {
    static const TClassInfo info = TPublished<TKivMaskEdit, TMaskEdit>("TKivMaskEdit");
    return info;
}

TKivMaskEdit::TKivMaskEdit(TComponent* owner) : TMaskEdit(owner) {}

void TKivMaskEdit::Change() {
    if (!ChangeLocked)
        TMaskEdit::Change();
}

const TClassInfo& TKivListView::StaticClassInfo() {
    static const TClassInfo info = TPublished<TKivListView, TListView>("TKivListView");
    return info;
}

TKivListView::TKivListView(TComponent* owner) : TListView(owner) {}

void TKivListView::WndProc(TMessage& message) {
    if (message.Msg != WM_LBUTTONDOWN)
        return TListView::WndProc(message);
    if (CanFocus())
        SetFocus();
    // If the focus could not be taken, the press is dropped, so it neither selects an item nor
    // starts a drag.
    if (Focused())
        TListView::WndProc(message);
}

const TClassInfo& TKivCheckBox::StaticClassInfo() {
    static const TClassInfo info = TPublished<TKivCheckBox, TBitCheckBox>("TKivCheckBox");
    return info;
}

TKivCheckBox::TKivCheckBox(TComponent* owner) : TBitCheckBox(owner) {}
