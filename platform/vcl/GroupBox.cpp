// TGroupBox: a frame with a caption around a group of controls.
#include "platform/vcl/GroupBox.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"

// Paints a captioned frame and lets the caption's accelerator move the focus into the group. The
// custom class holds all the behaviour, and TGroupBox only publishes properties on top of it.
// Painting and key handling both read Caption: DrawText underlines the character after "&", and
// WndProc tests the typed key against the same text.
const TClassInfo& TCustomGroupBox::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomGroupBox, TCustomControl>("TCustomGroupBox");
    return info;
}

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
    // This assignment replaces whatever style set the base constructors left, so a style the group
    // box needs must be listed here.
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                    csSetCaption,      csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 105);
}

// The frame runs through the middle of the caption, which stands at the top left.
void TCustomGroupBox::Paint() {
    TCanvas* canvas = Canvas();
    canvas->FillRect(ClientRect());
    int textHeight = canvas->TextHeight("0");
    // With a text height of 13 the frame starts at 13 / 2 - 1 = 5, so its top line passes behind
    // the caption.
    TRect frame = Rect(0, textHeight / 2 - 1, Width(), Height());
    if (Ctl3D()) {
        // Two one-pixel frames, offset by one pixel, give the etched look. The shadow frame is
        // drawn second, so it wins where the two cross.
        TRect outer = Rect(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom);
        Frame3D(*canvas, outer, clBtnHighlight, clBtnHighlight, 1);
        TRect inner = Rect(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1);
        Frame3D(*canvas, inner, clBtnShadow, clBtnShadow, 1);
    } else {
        Frame3D(*canvas, frame, clWindowFrame, clWindowFrame, 1);
    }
    if (Caption().empty())
        return;
    // Only the left edge and the top matter here: DT_CALCRECT sets right and bottom to fit the
    // caption, and the second DrawText uses the result.
    TRect text = Rect(8, 0, 0, textHeight);
    canvas->DrawText(Caption(), text, DT_SINGLELINE | DT_CALCRECT);
    // The caption is drawn on the brush colour, which covers the piece of frame line behind it;
    // the frame must therefore be painted first.
    canvas->Brush()->SetColor(Color());
    canvas->DrawText(Caption(), text, DT_SINGLELINE);
}

// The caption's accelerator moves the focus to the first control inside.
void TCustomGroupBox::WndProc(TMessage& message) {
    // Other messages, keys that are not the accelerator and a group that cannot take the focus go
    // on to the base class.
    if (message.Msg != CM_DIALOGCHAR || !IsAccel(static_cast<char>(message.WParam), Caption()) ||
        !CanFocus())
        return TCustomControl::WndProc(message);
    SelectNext(this, true, true);
    message.Result = 1;
}

const TClassInfo& TGroupBox::StaticClassInfo() {
    static const TClassInfo info = TPublished<TGroupBox, TCustomGroupBox>("TGroupBox")
                                       .Property("Align", &TGroupBox::Align, &TGroupBox::SetAlign)
                                       .Default(alNone)
                                       .With(PublishCaption)
                                       .With(PublishLook)
                                       .With(PublishDrag)
                                       .With(PublishWindowed)
                                       .With(PublishMouseEvents);
    return info;
}

TGroupBox::TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
