// TWinControl: a control with a window: children, focus, keyboard, tab order, Ctl3D.
#pragma once

#include "platform/vcl/Control.h"

#include <vector>

// A windowed control holds child controls (in z-order, the non-windowed ones below the windowed
// ones), can take the keyboard focus and receives key messages. Its window exists once
// HandleNeeded ran for it or for its parent (showing a form does); from then on changes of its
// size and position send it WM_SIZE and WM_MOVE, and destroying the window sends WM_DESTROY.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    int ControlCount() const { return static_cast<int>(controls_.size() + winControls_.size()); }
    // Non-windowed children first, each group back to front.
    TControl* Controls(int index) const;
    bool ContainsControl(const TControl* control) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // The controls in the order in which the tab key visits them.
    const std::vector<TWinControl*>& TabList() const { return tabList_; }
    // Runs proc on every child control; with recursive, on their children too.
    void ForEachControl(const std::function<void(TControl*)>& proc, bool recursive = false) const;

    bool HandleAllocated() const { return handleAllocated_; }
    // Creates the window (and those of the children) when it does not exist yet.
    void HandleNeeded();
    // Visible, and every parent visible, with a window.
    bool Showing() const;

    // Focus: the control can take it when it and every parent up to its form are visible and
    // enabled. SetFocus makes it the form's active control (raising EInvalidOperation when it
    // cannot take the focus); the controls that lose the focus hear CM_EXIT (from the inside
    // out), those that gain it CM_ENTER (from the outside in).
    virtual bool CanFocus() const;
    virtual void SetFocus();
    bool Focused() const;
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    // The next (or previous) control after current in tab order inside this control.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                 bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool ctl3D);
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool parentCtl3D);
    bool IsCtl3DStored() const { return !parentCtl3D_; }

    // Dock notifications, for the code that runs a dock: each calls its event.
    virtual void DockDrop(TDragDockObject* source, int x, int y);
    virtual void DoDockOver(TDragDockObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DoGetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos,
                               bool& canDock);
    virtual bool DoUnDock(TWinControl* newTarget, TControl* client);

    // Stored forms write a windowed control's children that the root owns inside it.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;
    // Puts the children in the tab order that the stored form gave them.
    void Loaded() override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TDockDropEvent OnDockDrop;
    TDockOverEvent OnDockOver;
    TGetSiteInfoEvent OnGetSiteInfo;
    TUnDockEvent OnUnDock;

protected:
    // Keys: WM_KEYDOWN, WM_CHAR and WM_KEYUP go to the form first when its KeyPreview is on,
    // then to KeyDown, KeyPress and KeyUp; WM_SYSCHAR asks the form's controls whether the
    // character is one's accelerator (CM_DIALOGCHAR). WM_SETFOCUS / WM_KILLFOCUS tell the
    // control that it gained or lost the focus.
    void WndProc(TMessage& message) override;
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    // Editors take typed characters themselves; other controls let the form first try them as
    // accelerators (CM_DIALOGCHAR).
    virtual bool WantsChars() const { return false; }
    // CM_ENTER and CM_EXIT: OnEnter and OnExit.
    virtual void DoEnter();
    virtual void DoExit();
    virtual void Ctl3DChanged();
    virtual void ParentCtl3DChanged();
    // Lays out the children with an Align other than alNone.
    virtual void AlignControls();
    void BoundsChanged(bool moved, bool resized) override;
    void FontChanged() override;
    void ColorChanged() override;
    void EnabledChanged() override;
    void VisibleChanged() override;
    void DoDestroy() override;
    // Tells every child the message (each child's Result is left alone).
    void Broadcast(TMessage& message);

private:
    friend class TControl;
    void DestroyHandle();
    void DestroyChildren();
    void NotifyChildren(UINT msg);
    bool DoKeyDownMessage(TMessage& message);
    bool DoKeyPressMessage(TMessage& message);
    bool DoKeyUpMessage(TMessage& message);
    std::vector<TControl*>& ListOf(const TControl* control);
    // Controls(index) for an index known to be within the bounds.
    TControl* ChildAt(int index) const noexcept;
    void MoveInList(TControl* control, bool toFront);

    std::vector<TControl*> controls_;
    std::vector<TControl*> winControls_;
    std::vector<TWinControl*> tabList_;
    int tabOrder_ = -1;
    bool handleAllocated_ = false;
    bool tabStop_ = false;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    bool aligning_ = false;
};

// The shift keys and mouse buttons of a mouse message's WParam.
TShiftState ShiftStateOfMouse(WPARAM keys);
