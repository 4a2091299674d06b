// The suite's fixed texts in the code page of the system that shows them.
#include "lib/FixedText.h"

#include "platform/com/OleObject.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"

AnsiString GBText(std::string_view utf8) {
    return Utf8ToAnsi(utf8, kCodePageGBK);
}

AnsiString FixedText(std::string_view utf8) {
    if (GetACP() != kCodePageBig5)
        return Utf8ToAnsi(utf8);
    try {
        Variant converter = CreateOleObject("LanguageS.Class1");
        return converter.Invoke("GBtoBig5", {Variant(GBText(utf8))}).AsString();
    } catch (const Exception&) {
        // Fixed texts report what a run records and goes past; without the conversion object
        // the text is still recorded, as the code page's own conversion gives it.
        return Utf8ToAnsi(utf8);
    }
}
