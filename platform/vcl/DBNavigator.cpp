// TDBNavigator: the row of record buttons of a data form, with a hint per button.
#include "platform/vcl/DBNavigator.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"

namespace {

// Paints a row of equally wide symbol buttons, one for each member of the visible set, and
// publishes the settings behind it. The button count, the symbols and the enum names are tied
// together by index, because Paint casts its loop counter to TNavigateBtn; a new button needs an
// entry in all of them. The setters store their value and call Invalidate, which leaves the
// drawing to Paint.
constexpr int kButtonCount = 10;

// What each button shows.
const char* const kSymbols[kButtonCount] = {"|<", "<", ">", ">|", "+", "-", "^", "v", "x", "@"};

} // namespace

const TEnumInfo& EnumTypeInfo(TNavigateBtn) {
    static const TEnumInfo info("TNavigateBtn",
                                {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete",
                                 "nbEdit", "nbPost", "nbCancel", "nbRefresh"});
    return info;
}

const TClassInfo& TDBNavigator::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TDBNavigator, TCustomPanel>("TDBNavigator")
            .Property("Align", &TDBNavigator::Align, &TDBNavigator::SetAlign)
            .Default(alNone)
            .Property("Flat", &TDBNavigator::Flat, &TDBNavigator::SetFlat)
            .Default(false)
            .Property("Hints", &TDBNavigator::Hints, &TDBNavigator::SetHints)
            .Property("VisibleButtons", &TDBNavigator::VisibleButtons,
                      &TDBNavigator::SetVisibleButtons)
            .TypeName("TButtonSet")
            .Default(TButtonSet::FromBits((1u << kButtonCount) - 1))
            .With(PublishLook)
            .With(PublishWindowed)
            .With(PublishMouseEvents);
    return info;
}

// All ten buttons start visible: (1u << 10) - 1 is 1023, the ten lowest bits set. StaticClassInfo
// gives the same set as the default of VisibleButtons, so the two must change together.
TDBNavigator::TDBNavigator(TComponent* owner)
    : TCustomPanel(owner), hints_(std::make_unique<TStringList>()),
      visibleButtons_(TButtonSet::FromBits((1u << kButtonCount) - 1)) {
    SetBevelOuter(bvNone);
    SetBounds(0, 0, 241, 25);
}

TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::SetVisibleButtons(TButtonSet buttons) {
    visibleButtons_ = buttons;
    Invalidate();
}

void TDBNavigator::SetFlat(bool flat) {
    flat_ = flat;
    Invalidate();
}

void TDBNavigator::Paint() {
    TCanvas* canvas = Canvas();
    canvas->FillRect(ClientRect());
    int visible = 0;
    for (int i = 0; i < kButtonCount; ++i)
        visible += visibleButtons_.Contains(static_cast<TNavigateBtn>(i)) ? 1 : 0;
    // Leaving here also keeps the division below from dividing by zero.
    if (visible == 0)
        return;
    // Whole pixels only: ten buttons in 241 pixels get 24 each, and the last pixel shows just the
    // background.
    int width = Width() / visible;
    int left = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        // A hidden button does not advance left, so the later ones close the gap.
        if (!visibleButtons_.Contains(static_cast<TNavigateBtn>(i)))
            continue;
        TRect button = Bounds(left, 0, width, Height());
        DrawButtonFace(*canvas, button, false, flat_);
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        canvas->Font()->SetColor(Enabled() ? clBtnText : clGrayText);
        canvas->DrawText(kSymbols[i], button, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        left += width;
    }
}
