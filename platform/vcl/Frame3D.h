// Drawing helpers shared by the controls: 3-D frames and sunken edges.
#pragma once

#include "platform/vcl/Graphics.h"

// Draws a 3-D frame of width pixels just inside rect and shrinks rect past it: the top and left
// edges in topColor, the bottom and right ones in bottomColor.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
// The two-pixel sunken edge of an editor or list (one-pixel black frame without Ctl3D); rect
// shrinks past it.
void DrawEditFrame(TCanvas& canvas, TRect& rect, bool ctl3D);
// A raised button face: edges and the face colour.
void DrawButtonFace(TCanvas& canvas, const TRect& rect, bool down, bool flat);
