// TCustomForm and TForm: top-level windows with a frame, a caption bar and an active control.
#pragma once

#include "platform/vcl/WinControl.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// The border of a control: bsNone or bsSingle.
using TBorderStyle = TFormBorderStyle;
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter
};

const TEnumInfo& EnumTypeInfo(TFormBorderStyle);
const TEnumInfo& EnumTypeInfo(TBorderIcon);
const TEnumInfo& EnumTypeInfo(TPosition);

// A form's bounds include its frame and caption bar (their sizes follow BorderStyle); its
// children stand in the client area inside them. A form is hidden until Show; showing creates
// its window and those of its children, centres it on the screen for poScreenCenter and makes
// it the screen's active form. The form keeps its active control: the one that has the focus
// while the form is active.
class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TRect ClientArea() const override;
    // While the form is read, the client size waits until the frame is known (Loaded).
    void SetClientWidth(int value);
    void SetClientHeight(int value);

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    // Key messages of the form's controls reach the form's key events first.
    bool KeyPreview = false;
    bool Scaled = true;
    int PixelsPerInch = 96;

    // The control with the focus while the form is active. Setting raises EInvalidOperation
    // for a control that cannot take the focus (except while the form is being read).
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // Moves the focus to control, activating the form.
    void FocusControl(TWinControl* control);
    bool Active() const;
    void Close() { Hide(); }

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) const override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

protected:
    void DoCreate() override;
    void DoDestroy() override;
    void VisibleChanged() override;
    void Paint() override;
    void PaintNonClient(TCanvas& canvas) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

private:
    friend class TWinControl;
    friend class TScreen;
    // The focus moves from the active control to control: CM_EXIT from the inside out up to
    // the first parent that holds both, then CM_ENTER from the outside in.
    void SetFocusedControl(TWinControl* control);
    // A control of the form is being removed (losing the focus without notifications) or
    // hidden or disabled (the focus leaves it with CM_EXIT).
    void DefocusControl(TWinControl* control, bool removing);
    void ShowWindow();
    int FrameWidth() const;
    int CaptionHeight() const;

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = {biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    TWinControl* activeControl_ = nullptr;
    // The innermost control that heard CM_ENTER without CM_EXIT since.
    TWinControl* enteredControl_ = nullptr;
    int pendingClientWidth_ = -1;
    int pendingClientHeight_ = -1;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
