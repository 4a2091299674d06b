// TMenuItem, TMenu, TMainMenu and TPopupMenu: menus of items, drawn by the system or owner.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Event.h"

#include <vector>

class TMenu;

// One item with a caption and its own sub-items. In a stored form the items of a menu are
// nested objects inside the menu (or inside their parent item).
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption) { caption_ = caption; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& hint) { hint_ = hint; }

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    TMenuItem* Parent() const { return parent_; }
    // Moves item under this one (from wherever it was).
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    void Click();

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;

    TNotifyEvent OnClick;

private:
    friend class TMenu;
    AnsiString caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    AnsiString hint_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The invisible root item whose sub-items are the menu's items.
    TMenuItem* Items() const { return items_.get(); }
    // Whether the menu's owner draws the items (OnDrawItem of the items) instead of the system.
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool ownerDraw) { ownerDraw_ = ownerDraw; }

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;

private:
    TComponentPtr<TMenuItem> items_;
    bool ownerDraw_ = false;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool autoPopup) { autoPopup_ = autoPopup; }
    // There is no screen: Popup only calls OnPopup (the point says where the menu would show).
    void Popup(int x, int y);

    TNotifyEvent OnPopup;

private:
    bool autoPopup_ = true;
};
