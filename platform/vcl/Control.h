// TControl: the base of every visual control, with bounds, parent, look, hints, events, messages.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/EnumInfo.h"
#include "platform/classes/Event.h"
#include "platform/classes/Set.h"
#include "platform/classes/ToolkitErrors.h"
#include "platform/rtl/AnsiString.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsInfo.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Types.h"

#include <cstdint>
#include <functional>
#include <memory>

class TWinControl;
class TPopupMenu;
class TCustomForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// The two alignments a check box's caption can take.
using TLeftRight = TAlignment;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateElement { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateElement>;
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// What a control does by itself.
enum TControlStyleFlag {
    csAcceptsControls, // other controls can be placed on it
    csCaptureMouse,    // keeps the mouse while a button is down
    csDesignInteractive,
    csClickEvents, // a press and release of the left button on it is a click
    csFramed,
    csSetCaption,   // while designed, its caption follows its name
    csOpaque,       // paints its whole area
    csDoubleClicks, // a second press is a double click
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents,
};
using TControlStyle = TSet<TControlStyleFlag>;

enum TControlStateFlag { csLButtonDown, csClicked, csPalette, csFocusing, csCreating, csPaintCopy };
using TControlState = TSet<TControlStateFlag>;

// Cursor shapes.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;

// What is dragged or docked; the toolkit keeps no drag session, it only carries the events.
class TDragObject : public TObject {};
class TDragDockObject : public TDragObject {
public:
    TControl* Control = nullptr;
};

using TMouseEvent =
    TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TEvent<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, char& Key)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TDragOverEvent =
    TEvent<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TStartDockEvent = TEvent<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockDropEvent = TEvent<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TDockOverEvent = TEvent<void(TObject* Sender, TDragDockObject* Source, int X, int Y,
                                   TDragState State, bool& Accept)>;
using TGetSiteInfoEvent = TEvent<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect,
                                      TPoint MousePos, bool& CanDock)>;
using TUnDockEvent =
    TEvent<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;

// The replaceable window procedure of a control.
using TWndMethod = std::function<void(TMessage& message)>;

const TEnumInfo& EnumTypeInfo(TAlign);
const TEnumInfo& EnumTypeInfo(TAlignment);
const TEnumInfo& EnumTypeInfo(TDragMode);
const TEnumInfo& EnumTypeInfo(TDragKind);
// Cursors by name (crHandPoint).
const TIdentMap& CursorIdents();

// A control has bounds in its parent's client coordinates, a parent that shows it, a font and a
// colour (either its own or its parent's), a caption, hints, a cursor and events. Everything
// that happens to it arrives as a message at WindowProc, which code may replace (keeping the
// previous procedure to pass messages on) and restore; by default WindowProc is WndProc.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Bounds, in the parent's client coordinates.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& rect);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    // The client area: where the control paints and places its children. ClientArea is its
    // place inside the bounds (forms have a frame and a caption bar around it).
    virtual TRect ClientArea() const { return Rect(0, 0, width_, height_); }
    TRect ClientRect() const;
    int ClientWidth() const { return ClientArea().Width(); }
    int ClientHeight() const { return ClientArea().Height(); }
    void SetClientWidth(int value);
    void SetClientHeight(int value);
    // Screen coordinates: a parentless control stands at its Left and Top.
    TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint point) const;
    TPoint ScreenToClient(TPoint point) const;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    // Caption and Text are one value, published under the name that suits the control.
    const AnsiString& Caption() const { return text_; }
    void SetCaption(const AnsiString& caption) { SetText(caption); }
    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& text);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool parentColor);
    // The control's own font object; setting copies the given font into it.
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& hint) { hint_ = hint; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool showHint);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool parentShowHint);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);
    TDragMode DragMode() const { return dragMode_; }
    void SetDragMode(TDragMode mode) { dragMode_ = mode; }
    TDragKind DragKind() const { return dragKind_; }
    void SetDragKind(TDragKind kind) { dragKind_ = kind; }
    TCursor DragCursor() const { return dragCursor_; }
    void SetDragCursor(TCursor cursor) { dragCursor_ = cursor; }

    TControlStyle ControlStyle;
    TControlState ControlState;

    // Stored forms hold the font, colour and hint setting only where they are the control's own.
    bool IsFontStored() const { return !parentFont_; }
    bool IsColorStored() const { return !parentColor_; }
    bool IsShowHintStored() const { return !parentShowHint_; }

    // Z-order among the parent's controls (windowed controls always lie above the others).
    void BringToFront();
    void SendToBack();

    // Messages: Perform sends one synchronously through WindowProc and returns its Result.
    TWndMethod WindowProc;
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // A click: OnClick (public so that code can click a control).
    virtual void Click();
    virtual void DblClick();

    // Drag and dock notifications, for the code that runs a drag: each calls its event.
    virtual void DragDrop(TObject* source, int x, int y);
    virtual void DoDragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DoEndDrag(TObject* target, int x, int y);
    virtual void DoStartDrag(TDragObject*& dragObject);
    virtual void DoEndDock(TObject* target, int x, int y);
    virtual void DoStartDock(TDragDockObject*& dragObject);

    // There is no screen: Invalidate and Repaint ask for nothing, pictures are drawn on demand.
    // PaintTo draws the control, and a windowed control with its children, on picture with
    // the control's top-left corner at (x, y).
    virtual void Invalidate() {}
    void Repaint() { Invalidate(); }
    void PaintTo(TBitmap& picture, int x, int y);
    // The canvas the control paints on (while PaintTo runs) and measures text with.
    TCanvas* Canvas();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TEndDragEvent OnEndDrag;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDock;
    TStartDockEvent OnStartDock;

protected:
    // The default window procedure: mouse messages become MouseDown/MouseMove/MouseUp and
    // clicks; the toolkit's notifications run the matching handlers below.
    virtual void WndProc(TMessage& message);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // Draws the client area on Canvas(), whose font and brush colour are the control's.
    virtual void Paint() {}
    // Draws what lies outside the client area (a form's frame); canvas (0, 0) is the top-left
    // corner of the bounds.
    virtual void PaintNonClient(TCanvas&) {}
    // Notifications of changes of the control itself (each also repaints).
    virtual void EnabledChanged();
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void TextChanged();
    virtual void VisibleChanged();
    // The parent's font, colour or hint setting changed.
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    virtual void ParentShowHintChanged();
    // Runs after the bounds changed (windowed controls send WM_MOVE and WM_SIZE here).
    virtual void BoundsChanged(bool moved, bool resized);
    // Replaces the text without notifying (for controls that normalise what they are given).
    void StoreText(const AnsiString& text) { text_ = text; }
    // Changes the font while it follows the parent's, so that ParentFont stays set.
    void AssignParentFont(const TFont& font);
    void Notification(TComponent* component, TOperation operation) override;
    // The parent form (nullptr when the control stands on none).
    TCustomForm* ParentForm() const;

private:
    friend class TWinControl;
    void MouseMessage(TMessage& message);
    void PaintTree(TBitmap& picture, int x, int y, const TRect& clip);

    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TAlign align_ = alNone;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    AnsiString text_;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool changingParentFont_ = false;
    AnsiString hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
    TDragMode dragMode_ = dmManual;
    TDragKind dragKind_ = dkDrag;
    TCursor dragCursor_ = crDrag;
    std::unique_ptr<TCanvas> canvas_;
};

// The form a control stands on (its topmost parent, when that is a form), or nullptr.
TCustomForm* GetParentForm(const TControl* control);
// True when the caption marks key as its accelerator ("&S" for s or S).
bool IsAccel(char key, const AnsiString& caption);
