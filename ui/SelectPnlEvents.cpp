// TSelectPanel event wiring: the children's own reactions and the forwarding of their events
// to the panel's events.
#include "ui/SelectPnl.h"

#include <initializer_list>

namespace {

using TControls = std::initializer_list<TControl*>;
using TWinControls = std::initializer_list<TWinControl*>;

} // namespace

// Going through screen coordinates makes this work at any nesting depth: an edit box inside a pane
// needs no separate sum of its parents' offsets. If the child's client area starts 30 right of and
// 40 below the panel's, its point (5, 6) becomes (35, 46).
TPoint TSelectPanel::ToPanel(const TControl* child, int x, int y) const {
    return ScreenToClient(child->ClientToScreen(Point(x, y)));
}

// Each assignment replaces the handler a child had before, so the order matters and a child's own
// reaction must not be followed by a forwarder for the same event. The lambdas keep bare pointers
// to the panel and the children, and so must not be called after either is gone.
void TSelectPanel::ForwardChildEvents() {
    TypeCheckBox->OnClick = [this](TObject*) { TypeCheckBoxClick(); };
    StartButton->OnClick = [this](TObject*) { LookupClick(StartEdit); };
    EndButton->OnClick = [this](TObject*) { LookupClick(EndEdit); };
    ListButton->OnClick = [this](TObject*) { LookupClick(ItemListView); };
    ClearButton->OnClick = [this](TObject*) { ClearClick(); };
    DeleteButton->OnClick = [this](TObject*) { DeleteClick(); };
    ForwardListEvents();

    // The editors and the list speak for themselves; every other child through the panel.
    for (TControl* child : TControls{StartEdit, EndEdit, ItemListView}) {
        // With true the handler receives the child as sender and the coordinates stay relative to
        // that child, so the two always belong together.
        ForwardMouseEvents(child, true);
        ForwardClickEvents(child, true);
    }
    for (TControl* child : TControls{RangePanel, ListPanel, BeginLabel, EndLabel}) {
        ForwardMouseEvents(child, false);
        ForwardClickEvents(child, false);
    }
    // ForwardClickEvents is not used here because it would overwrite the OnClick set above and
    // TypeCheckBoxClick would no longer run. The double click has no such reaction and is
    // forwarded separately.
    ForwardMouseEvents(TypeCheckBox, false);
    ForwardDblClick(TypeCheckBox, this);
    // The buttons pass on mouse events alone, since forwarding their clicks would replace the
    // lookup, clear and delete reactions.
    for (TControl* button :
         TControls{StartButton, EndButton, ListButton, DeleteButton, ClearButton})
        ForwardMouseEvents(button, false);

    for (TControl* child : TControls{TypeCheckBox, RangePanel, BeginLabel, StartEdit, EndLabel,
                                     EndEdit, ListPanel, ItemListView})
        ForwardDragEvents(child);
    // ForwardDockEvents needs a TWinControl, so the two labels served by the drag loop above do
    // not appear here.
    for (TWinControl* child :
         TWinControls{TypeCheckBox, RangePanel, StartEdit, EndEdit, ListPanel, ItemListView})
        ForwardDockEvents(child);
    for (TWinControl* child : TWinControls{TypeCheckBox, StartEdit, EndEdit, ItemListView})
        ForwardKeyEvents(child);
}

void TSelectPanel::ForwardMouseEvents(TControl* child, bool childIsSender) {
    // Picks the sender and, when that is the panel, rewrites x and y in place to match it. The
    // three handlers below copy this lambda, which therefore outlives the call that built it.
    auto place = [this, child, childIsSender](int& x, int& y) -> TObject* {
        if (childIsSender)
            return child;
        TPoint point = ToPanel(child, x, y);
        x = point.X;
        y = point.Y;
        return this;
    };
    child->OnMouseDown = [this, place](TObject*, TMouseButton button, TShiftState shift, int x,
                                       int y) {
        // The panel's event is tested when the mouse event arrives, not during wiring, so a
        // handler assigned or removed later is respected.
        if (OnMouseDown) {
            // This must be a statement of its own. C++ leaves the order of argument evaluation
            // open, so calling place inside the argument list could pass x and y as they were
            // before the conversion.
            TObject* sender = place(x, y);
            OnMouseDown(sender, button, shift, x, y);
        }
    };
    child->OnMouseMove = [this, place](TObject*, TShiftState shift, int x, int y) {
        if (OnMouseMove) {
            TObject* sender = place(x, y);
            OnMouseMove(sender, shift, x, y);
        }
    };
    child->OnMouseUp = [this, place](TObject*, TMouseButton button, TShiftState shift, int x,
                                     int y) {
        if (OnMouseUp) {
            TObject* sender = place(x, y);
            OnMouseUp(sender, button, shift, x, y);
        }
    };
}

void TSelectPanel::ForwardClickEvents(TControl* child, bool childIsSender) {
    // The sender is settled once, during wiring, and serves both the single and the double click.
    TObject* sender = childIsSender ? static_cast<TObject*>(child) : this;
    child->OnClick = [this, sender](TObject*) {
        if (OnClick)
            OnClick(sender);
    };
    ForwardDblClick(child, sender);
}

void TSelectPanel::ForwardDblClick(TControl* child, TObject* sender) {
    child->OnDblClick = [this, sender](TObject*) {
        if (OnDblClick)
            OnDblClick(sender);
    };
}

// Unlike the mouse events, these name the panel as sender for every child, the edit boxes and the
// list included. Positions are therefore always converted, and a drop on a child looks to the
// handler like a drop on the panel itself.
void TSelectPanel::ForwardDragEvents(TControl* child) {
    child->OnDragDrop = [this, child](TObject*, TObject* source, int x, int y) {
        if (!OnDragDrop)
            return;
        TPoint point = ToPanel(child, x, y);
        OnDragDrop(this, source, point.X, point.Y);
    };
    child->OnDragOver = [this, child](TObject*, TObject* source, int x, int y, TDragState state,
                                      bool& accept) {
        // Without a panel handler accept keeps the value the caller gave it. With one, the
        // reference carries the handler's answer straight back to the child.
        if (!OnDragOver)
            return;
        TPoint point = ToPanel(child, x, y);
        OnDragOver(this, source, point.X, point.Y, state, accept);
    };
    child->OnEndDrag = [this, child](TObject*, TObject* target, int x, int y) {
        if (!OnEndDrag)
            return;
        TPoint point = ToPanel(child, x, y);
        OnEndDrag(this, target, point.X, point.Y);
    };
    child->OnEndDock = [this, child](TObject*, TObject* target, int x, int y) {
        if (!OnEndDock)
            return;
        TPoint point = ToPanel(child, x, y);
        OnEndDock(this, target, point.X, point.Y);
    };
    // dragObject is passed on by reference, so an object supplied by the panel's handler reaches
    // the drag operation begun on the child.
    child->OnStartDrag = [this](TObject*, TDragObject*& dragObject) {
        if (OnStartDrag)
            OnStartDrag(this, dragObject);
    };
    child->OnStartDock = [this](TObject*, TDragDockObject*& dragObject) {
        if (OnStartDock)
            OnStartDock(this, dragObject);
    };
}

void TSelectPanel::ForwardDockEvents(TWinControl* child) {
    child->OnDockDrop = [this, child](TObject*, TDragDockObject* source, int x, int y) {
        if (!OnDockDrop)
            return;
        TPoint point = ToPanel(child, x, y);
        OnDockDrop(this, source, point.X, point.Y);
    };
    child->OnDockOver = [this, child](TObject*, TDragDockObject* source, int x, int y,
                                      TDragState state, bool& accept) {
        if (!OnDockOver)
            return;
        TPoint point = ToPanel(child, x, y);
        OnDockOver(this, source, point.X, point.Y, state, accept);
    };
    child->OnGetSiteInfo = [this, child](TObject*, TControl*, TRect& influenceRect, TPoint mousePos,
                                         bool& canDock) {
        if (OnGetSiteInfo)
            OnGetSiteInfo(child, this, influenceRect, mousePos, canDock);
    };
    child->OnUnDock = [this, child](TObject*, TControl*, TWinControl* newTarget, bool& allow) {
        if (OnUnDock)
            OnUnDock(child, this, newTarget, allow);
    };
}

// The child stays the sender, which lets one handler tell the editors apart. The key travels by
// reference: a handler that sets it to 0 keeps the child from processing it.
void TSelectPanel::ForwardKeyEvents(TWinControl* child) {
    child->OnKeyDown = [this, child](TObject*, uint16_t& key, TShiftState shift) {
        if (OnKeyDown)
            OnKeyDown(child, key, shift);
    };
    child->OnKeyUp = [this, child](TObject*, uint16_t& key, TShiftState shift) {
        if (OnKeyUp)
            OnKeyUp(child, key, shift);
    };
    child->OnKeyPress = [this, child](TObject*, char& key) {
        if (OnKeyPress)
            OnKeyPress(child, key);
    };
}

void TSelectPanel::ForwardListEvents() {
    // The list reports the click, ColumnClick updates the sort column and direction and calls
    // AlphaSort, and the sort then asks OnCompare below for the order of two items. Column index 0
    // means the caption and 1 the first sub-item, as CompareItems expects.
    ItemListView->OnColumnClick = [this](TObject*, TListColumn* column) {
        ColumnClick(column->Index());
    };
    ItemListView->OnCompare = [this](TObject*, TListItem* a, TListItem* b, int, int& compare) {
        // CompareItems has already applied the sort direction by negating its result, so the value
        // is stored unchanged. Reversing it here would undo a descending sort.
        compare = CompareItems(a, b);
    };
    // This and the next two events keep the list as sender. The item's index is looked up at the
    // time of the event and handed over as an extra argument.
    ItemListView->OnSelectItem = [this](TObject* sender, TListItem* item, bool selected) {
        if (OnItemSelect)
            OnItemSelect(sender, item, item->Index(), selected);
    };
    ItemListView->OnChange = [this](TObject* sender, TListItem* item, TItemChange change) {
        if (OnItemChange)
            OnItemChange(sender, item, change);
    };
    // allowChange is left as the list set it when the panel has no handler, so the lack of one
    // never vetoes a change.
    ItemListView->OnChanging = [this](TObject* sender, TListItem* item, TItemChange change,
                                      bool& allowChange) {
        if (OnItemChanging)
            OnItemChanging(sender, item, change, allowChange);
    };
}
