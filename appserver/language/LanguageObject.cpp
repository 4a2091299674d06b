// TLanguageObject: the automation object that converts interface texts between GB2312 and Big5.
#include "appserver/language/LanguageObject.h"

#include "appserver/language/OpenCCConverter.h"
#include "platform/rtl/AnsiString.h"

namespace {

// Opening a conversion loads its dictionaries, so each is opened once per process, when first
// needed. Big5 is Taiwan's code page, hence the Taiwan standard forms.
const TOpenCCConverter& SimplifiedToTaiwan() {
    static const TOpenCCConverter converter("s2tw.json");
    return converter;
}

const TOpenCCConverter& TaiwanToSimplified() {
    static const TOpenCCConverter converter("tw2s.json");
    return converter;
}

} // namespace

TLanguageObject::TLanguageObject() {
    AddMethod("BIG5toGB", 1, [](std::span<Variant> args) {
        return Translate(args[0], {kCodePageBig5, kCodePageGBK, TaiwanToSimplified()});
    });
    AddMethod("GBtoBig5", 1, [](std::span<Variant> args) {
        return Translate(args[0], {kCodePageGBK, kCodePageBig5, SimplifiedToTaiwan()});
    });
}

Variant TLanguageObject::Translate(Variant& argument, const TDirection& direction) {
    Variant result = Converted(argument, direction);
    if (argument.IsByRef())
        argument.Deref() = result;
    return result;
}

Variant TLanguageObject::Converted(const Variant& value, const TDirection& direction) {
    // Through UTF-16, so that a character the target lacks gives one "?" however many bytes
    // its UTF-8 form has.
    auto toTargetCodePage = [&direction](std::string_view utf8) {
        return WideToAnsi(Utf8ToWide(direction.Characters.Convert(utf8)), direction.ToCodePage);
    };
    switch (value.Type()) {
    case varString:
        return Variant(toTargetCodePage(AnsiToUtf8(value.AsString(), direction.FromCodePage)));
    case varOleStr:
        return Variant(
            AnsiToWide(toTargetCodePage(WideToUtf8(value.AsWideString())), direction.ToCodePage));
    default:
        return value.Deref();
    }
}
