// TMenuItem, TMenu, TMainMenu and TPopupMenu: menus of items, drawn by the system or owner.
#include "platform/vcl/Menus.h"

#include "platform/classes/ClassBuilder.h"

#include <algorithm>

// Builds menus as trees of items in which each item deletes its sub-items and keeps a link to its
// parent. A menu holds one hidden root item, and the link from that root back to the menu is what
// lets top-level items report the menu as their parent. Reading a stored form attaches items
// through SetParentComponent, and writing one walks the tree through GetChildren.
const TClassInfo& TMenuItem::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TMenuItem, TComponent>("TMenuItem")
            .Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
            .TypeName("TCaption")
            .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked)
            .Default(false)
            .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled)
            .Default(true)
            .Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
            .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible)
            .Default(true)
            .Property("OnClick", &TMenuItem::OnClick);
    return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Sub-items go with their item, whoever owns them.
TMenuItem::~TMenuItem() {
    while (!items_.empty()) {
        TMenuItem* last = items_.back();
        // Unlinking comes before deleting: it shortens the list so the loop ends, and clears the
        // parent so the sub-item's destructor does not call back into this one.
        Remove(last);
        TComponentDeleter()(last);
    }
    // An item deleted on its own leaves its parent's list, which would otherwise keep a dangling
    // pointer.
    if (parent_ != nullptr)
        parent_->Remove(this);
}

void TMenuItem::Add(TMenuItem* item) {
    // The old parent lets go first, because Remove clears parent_ and would undo the new link.
    // Adding an item already here moves it to the end.
    if (item->parent_ != nullptr)
        item->parent_->Remove(item);
    item->parent_ = this;
    items_.push_back(item);
}

void TMenuItem::Remove(TMenuItem* item) {
    // Only the link is cut; the item is not deleted. It must be a sub-item of this one, since its
    // parent is cleared whether or not it was found.
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    item->parent_ = nullptr;
}

void TMenuItem::Click() {
    if (enabled_ && OnClick)
        OnClick(this);
}

// A top-level item names its menu as its parent in a stored form.
TComponent* TMenuItem::GetParentComponent() const {
    // Only a root item has menu_ set. An item directly under the root gives the menu, a deeper one
    // gives its parent item, and a detached one gives nullptr.
    if (parent_ != nullptr && parent_->menu_ != nullptr)
        return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    // A menu takes the item under its root. A parent of another kind, or nullptr, leaves the item
    // where it is.
    if (auto* menu = dynamic_cast<TMenu*>(parent))
        return menu->Items()->Add(this);
    if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const {
    // Only direct sub-items owned by root are passed on; deeper ones come from their own parent's
    // GetChildren.
    for (TMenuItem* item : items_)
        if (item->Owner() == root)
            proc(item);
}

const TClassInfo& TMenu::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TMenu, TComponent>("TMenu")
            .Property("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw)
            .Default(false);
    return info;
}

// The root item belongs to the menu alone (no owner), so it is never written or named.
TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) {
    // Marks the item as a root; without this, top-level items would name the hidden root as their
    // parent.
    items_->menu_ = this;
}

TMenu::~TMenu() = default;

void TMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const {
    // Passing over the root makes the top-level items appear as the menu's own children.
    items_->GetChildren(proc, root);
}

const TClassInfo& TMainMenu::StaticClassInfo() {
    static const TClassInfo info = TPublished<TMainMenu, TMenu>("TMainMenu");
    return info;
}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

const TClassInfo& TPopupMenu::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TPopupMenu, TMenu>("TPopupMenu")
            .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup)
            .Default(true)
            .Property("OnPopup", &TPopupMenu::OnPopup);
    return info;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::Popup(int, int) {
    // AutoPopup is not looked at here, so a direct call raises the event even when it is false.
    if (OnPopup)
        OnPopup(this);
}
