// Drawing helpers shared by the controls: 3-D frames and sunken edges.
#include "platform/vcl/Frame3D.h"

// Draws nested one-pixel rectangles with the canvas pen, lighting them by giving the top-left and
// bottom-right edges different colours. Each pass moves the caller's rectangle inward, so
// successive calls build thicker edges from outside to inside. The edit and button helpers are
// fixed colour combinations on top of this.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    for (int i = 0; i < width; ++i) {
        // Right and Bottom are exclusive, so they are stepped back onto the last pixels for
        // drawing and forward again after the inset. A rect of (0, 0, 10, 10) draws its edges at 0
        // and 9 and ends as (1, 1, 9, 9).
        --rect.Right;
        --rect.Bottom;
        canvas.Pen()->SetColor(topColor);
        canvas.MoveTo(rect.Left, rect.Bottom);
        canvas.LineTo(rect.Left, rect.Top);
        canvas.LineTo(rect.Right, rect.Top);
        canvas.Pen()->SetColor(bottomColor);
        canvas.LineTo(rect.Right, rect.Bottom);
        // LineTo leaves out its end point, so the line runs one pixel past the left edge to cover
        // the corner.
        canvas.LineTo(rect.Left - 1, rect.Bottom);
        InflateRect(rect, -1, -1);
        ++rect.Right;
        ++rect.Bottom;
    }
}

void DrawEditFrame(TCanvas& canvas, TRect& rect, bool ctl3D) {
    if (!ctl3D) {
        Frame3D(canvas, rect, clBlack, clBlack, 1);
        return;
    }
    Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, 1);
    Frame3D(canvas, rect, cl3DDkShadow, cl3DLight, 1);
}

void DrawButtonFace(TCanvas& canvas, const TRect& rect, bool down, bool flat) {
    // The frames shrink the rectangle they get, so they work on a copy. A flat button that is not
    // down keeps the plain face without edges.
    TRect face = rect;
    canvas.Brush()->SetColor(clBtnFace);
    canvas.FillRect(face);
    if (flat) {
        if (down)
            Frame3D(canvas, face, clBtnShadow, clBtnHighlight, 1);
        return;
    }
    if (down) {
        Frame3D(canvas, face, cl3DDkShadow, clBtnHighlight, 1);
        Frame3D(canvas, face, clBtnShadow, cl3DLight, 1);
        return;
    }
    Frame3D(canvas, face, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(canvas, face, cl3DLight, clBtnShadow, 1);
}
