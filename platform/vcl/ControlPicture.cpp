// Pictures of controls: a control with its children drawn on a bitmap or into a PNG file.
#include "platform/vcl/ControlPicture.h"

#include "platform/os/Files.h"

void DrawControlPicture(TControl& control, TBitmap& picture) {
    picture.SetPixelFormat(TPixelFormat::pf24bit);
    picture.SetSize(control.Width(), control.Height());
    control.PaintTo(picture, 0, 0);
}

void SaveControlPicture(TControl& control, const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        ForceDirectories(path.substr(0, slash)); // a folder that cannot be made fails the save
    TBitmap picture;
    DrawControlPicture(control, picture);
    picture.SaveToFile(path);
}
