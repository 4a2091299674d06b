// Groups of published properties that many control classes share, for TPublished::With.
//
//   TPublished<TMyBox, TCustomControl>("TMyBox")
//       .With(PublishCaption).With(PublishLook).With(PublishWindowed)
//       .Property("Checked", &TMyBox::Checked, &TMyBox::SetChecked).Default(false)
#pragma once

#include "platform/classes/ClassBuilder.h"
#include "platform/vcl/GraphicsInfo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/WinControl.h"

#include <type_traits>

// Adds ready-made groups of properties to a class builder, so that a control class publishes a
// whole group with one call. Each group is a generic lambda: it reads the control class from the
// builder's Class member and takes its member pointers from that class, so it is compiled anew for
// every builder type that uses it. The class must have or inherit every member that the group
// names, or the build fails. In a chain, calls such as Default and StoredWhen follow the Property
// they qualify.
inline constexpr auto PublishCaption = [](auto& p) {
    using C = typename std::remove_reference_t<decltype(p)>::Class;
    p.Property("Caption", &C::Caption, &C::SetCaption).TypeName("TCaption");
};

// Colour, font and their parent settings, hints, enabled state, visibility, popup menu.
inline constexpr auto PublishLook = [](auto& p) {
    using C = typename std::remove_reference_t<decltype(p)>::Class;
    // Color, Font and ShowHint ask the control itself through a predicate where the Boolean
    // properties give a fixed default, so the answer can differ from one control to the next.
    p.Property("Color", &C::Color, &C::SetColor)
        .TypeName("TColor")
        .Idents(ColorIdents())
        .StoredWhen(&C::IsColorStored)
        .Property("Enabled", &C::Enabled, &C::SetEnabled)
        .Default(true)
        .Property("Font", &C::Font, &C::SetFont)
        .StoredWhen(&C::IsFontStored)
        .Property("ParentColor", &C::ParentColor, &C::SetParentColor)
        .Default(true)
        .Property("ParentFont", &C::ParentFont, &C::SetParentFont)
        .Default(true)
        .Property("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint)
        .Default(true)
        .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
        .Property("ShowHint", &C::ShowHint, &C::SetShowHint)
        .StoredWhen(&C::IsShowHintStored)
        .Property("Visible", &C::Visible, &C::SetVisible)
        .Default(true);
};

inline constexpr auto PublishDrag = [](auto& p) {
    using C = typename std::remove_reference_t<decltype(p)>::Class;
    p.Property("DragCursor", &C::DragCursor, &C::SetDragCursor)
        .TypeName("TCursor")
        .Idents(CursorIdents())
        .Default(crDrag)
        .Property("DragMode", &C::DragMode, &C::SetDragMode)
        .Default(dmManual);
};

inline constexpr auto PublishMouseEvents = [](auto& p) {
    using C = typename std::remove_reference_t<decltype(p)>::Class;
    // Events are given by a single member pointer, without a setter.
    p.Property("OnClick", &C::OnClick)
        .Property("OnDblClick", &C::OnDblClick)
        .Property("OnDragDrop", &C::OnDragDrop)
        .Property("OnDragOver", &C::OnDragOver)
        .Property("OnEndDrag", &C::OnEndDrag)
        .Property("OnMouseDown", &C::OnMouseDown)
        .Property("OnMouseMove", &C::OnMouseMove)
        .Property("OnMouseUp", &C::OnMouseUp)
        .Property("OnStartDrag", &C::OnStartDrag);
};

// Ctl3D, tab order and tab stop, focus and key events of windowed controls.
inline constexpr auto PublishWindowed = [](auto& p) {
    using C = typename std::remove_reference_t<decltype(p)>::Class;
    // TabStop has no Default here: TCustomEdit's constructor turns it on while TDBNavigator's
    // leaves it as inherited, so one value for the whole group could be wrong for some class that
    // uses it.
    p.Property("Ctl3D", &C::Ctl3D, &C::SetCtl3D)
        .StoredWhen(&C::IsCtl3DStored)
        .Property("ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D)
        .Default(true)
        .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
        .Default(-1)
        .Property("TabStop", &C::TabStop, &C::SetTabStop)
        .Property("OnEnter", &C::OnEnter)
        .Property("OnExit", &C::OnExit)
        .Property("OnKeyDown", &C::OnKeyDown)
        .Property("OnKeyPress", &C::OnKeyPress)
        .Property("OnKeyUp", &C::OnKeyUp);
};
