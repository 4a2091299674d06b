// Window messages: numbers, the message record and the helpers that pack their parameters.
#pragma once

#include <cstdint>

class TControl;

using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// A message as a window procedure receives it; the procedure leaves its answer in Result.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// Window messages.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// The first message number free for a program's own messages.
constexpr UINT WM_USER = 0x0400;

// WParam of WM_SIZE.
constexpr WPARAM SIZE_RESTORED = 0;

// Mouse-message WParam flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual key codes used by the toolkit.
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_DELETE = 0x2E;
constexpr uint16_t VK_F2 = 0x71;

// The toolkit's own notifications, sent to a control's window procedure.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
// WParam: the character; a control that takes it as its accelerator sets Result to 1.
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 11;
constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 17;
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 19;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 20;
constexpr UINT CM_COLORCHANGED = CM_BASE + 21;
constexpr UINT CM_FONTCHANGED = CM_BASE + 22;
constexpr UINT CM_CURSORCHANGED = CM_BASE + 23;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 24;
constexpr UINT CM_MOUSEENTER = CM_BASE + 25;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 26;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 33;
constexpr UINT CM_ENTER = CM_BASE + 34;
constexpr UINT CM_EXIT = CM_BASE + 35;
constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 37;
constexpr UINT CM_HINTSHOW = CM_BASE + 48;

// Two 16-bit values in one parameter, and back (as signed coordinates).
constexpr LPARAM MakeLParam(int low, int high) {
    return static_cast<LPARAM>(static_cast<uint32_t>(low & 0xFFFF) |
                               (static_cast<uint32_t>(high & 0xFFFF) << 16));
}
constexpr int LoWordSigned(LPARAM value) {
    return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF);
}
constexpr int HiWordSigned(LPARAM value) {
    return static_cast<int16_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFF);
}

// A control carried in a message parameter (WM_OPENWIN's LParam, for instance).
inline LPARAM ControlToLParam(TControl* control) {
    return reinterpret_cast<LPARAM>(control);
}
inline TControl* LParamToControl(LPARAM value) {
    return reinterpret_cast<TControl*>(value);
}
