// Pictures of controls: a control with its children drawn on a bitmap or into a PNG file.
#pragma once

#include "platform/vcl/Control.h"

#include <string>

// A bitmap of the control's size (24-bit colour) with the control and its visible children.
void DrawControlPicture(TControl& control, TBitmap& picture);
// The same picture written as a PNG file; the file's folder is created when missing.
void SaveControlPicture(TControl& control, const std::string& path);
