// Test support for the interface components: a shown form to put controls on, recorded
// message boxes, the choice of glyph library, mouse clicks and picture comparisons.
#include "tests/ui/UiTestSupport.h"

#include "platform/os/MessageBox.h"

// Builds the surroundings the component tests run in, mostly through objects that set something up
// when constructed. The recorder replaces message boxes with a sink that stores the text and
// answers IDOK, and its destructor clears the sink. The glyph library objects choose a path
// through an environment variable, which is read at each fetch, so they must exist before a button
// is given its number.
TMessageBoxRecorder::TMessageBoxRecorder() {
    SetMessageBoxSink([this](const AnsiString& text, const AnsiString&, unsigned) {
        Texts.push_back(AnsiToUtf8(text));
        return IDOK;
    });
}

TMessageBoxRecorder::~TMessageBoxRecorder() {
    SetMessageBoxSink(nullptr);
}

TTestForm::TTestForm() : Form(CreateComponent<TForm>(nullptr)) {
    Form->SetName("TestForm");
    Form->SetBounds(0, 0, 480, 320);
    // The form's own procedure is copied before it is replaced; read inside the lambda, WindowProc
    // would be the lambda itself and call itself without end.
    TWndMethod formProc = Form->WindowProc;
    Form->WindowProc = [this, formProc](TMessage& message) {
        if (message.Msg >= WM_USER && message.Msg < CM_BASE)
            UserMessages.push_back({message.Msg, message.WParam, message.LParam});
        formProc(message);
    };
    Form->Show();
}

TTestGlyphLibrary::TTestGlyphLibrary() : path_("VANTREL_GLYPH_LIBRARY", TEST_GLYPH_LIBRARY) {
    library_.Load(TEST_GLYPH_LIBRARY);
}

int TTestGlyphLibrary::LoadBmpCalls() const {
    auto calls = reinterpret_cast<int (*)()>(library_.Symbol("LoadBmpCalls"));
    // -1 tells a missing function from a count of zero.
    return calls != nullptr ? calls() : -1;
}

TMissingGlyphLibrary::TMissingGlyphLibrary()
    : path_("VANTREL_GLYPH_LIBRARY", "/nonexistent/LdResD5.dll") {}

void MouseClick(TControl* control, int x, int y) {
    control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    control->Perform(WM_LBUTTONUP, 0, MakeLParam(x, y));
}

std::unique_ptr<TBitmap> Picture(TControl* control) {
    auto picture = std::make_unique<TBitmap>();
    picture->SetPixelFormat(TPixelFormat::pf24bit);
    picture->SetSize(control->Width(), control->Height());
    control->PaintTo(*picture, 0, 0);
    return picture;
}

bool HasColorIn(const TBitmap& picture, const TRect& rect, TColor color) {
    // System colours are resolved to RGB first, because the loop compares with the pixels exactly.
    TColor rgb = ColorToRGB(color);
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            if (picture.Pixel(x, y) == rgb)
                return true;
    return false;
}
