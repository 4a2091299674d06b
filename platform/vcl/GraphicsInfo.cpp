// Class descriptions of fonts and bitmaps, and the identifiers of colours and character sets.
#include "platform/vcl/GraphicsInfo.h"

#include "platform/classes/ClassBuilder.h"

namespace {

// Builds the tables that describe fonts and bitmaps by class and property name, and that turn
// colours and character sets into identifiers and back. The font description ties them together:
// its Color and Charset properties refer to the two identifier maps and its Style property to the
// list of style names. Each table is a function-local static, so it is built on the first call and
// the same object is handed out by reference afterwards.
const TEnumInfo& FontStyleInfo() {
    // A name's place in the list must match its bit in TFontStyle: fsStrikeOut stands at index 3
    // and is 1u << 3.
    static const TEnumInfo info("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return info;
}

} // namespace

// The unnamed parameter serves only to pick the overload by type; its value is not read.
const TEnumInfo& EnumTypeInfo(TFontPitch) {
    static const TEnumInfo info("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
    return info;
}

const TIdentMap& ColorIdents() {
    static const TIdentMap idents(
        [](int64_t value, AnsiString& ident) {
            AnsiString text = ColorToString(static_cast<TColor>(value));
            // A colour without a name comes back from ColorToString as "$" and digits, for example
            // RGB(1, 2, 3) as "$00030201". That is no identifier, so the result is false and ident
            // keeps its old value.
            if (text.empty() || text[0] == '$')
                return false;
            ident = text;
            return true;
        },
        [](std::string_view ident, int64_t& value) {
            TColor color = clNone;
            if (ident.empty() || ident[0] == '$' || !IdentToColor(ident, color))
                return false;
            // TColor is signed, so a system colour widens to a negative number: clBtnFace,
            // $8000000F, becomes -2147483633. The cast to TColor in the other direction restores
            // it.
            value = color;
            return true;
        });
    return idents;
}

const TIdentMap& CharsetIdents() {
    static const TIdentMap idents(
        [](int64_t value, AnsiString& ident) {
            return CharsetToIdent(static_cast<TFontCharset>(value), ident);
        },
        [](std::string_view ident, int64_t& value) {
            TFontCharset charset = DEFAULT_CHARSET;
            if (!IdentToCharset(ident, charset))
                return false;
            value = charset;
            return true;
        });
    return idents;
}

// A font's Style bits are fsBold = 1, fsItalic = 2, ...: bit k stands for value k of
// TFontStyle, so the mask is the set as stored forms write it.
const TClassInfo& PublishedClassInfo(const TFont*) {
    // Size is the same measure as Height, given in points at PixelsPerInch, so it is marked as not
    // stored and Height alone carries the value.
    static const TClassInfo info = TPublished<TFont>("TFont")
                                       .Property("Charset", &TFont::Charset, &TFont::SetCharset)
                                       .TypeName("TFontCharset")
                                       .Idents(CharsetIdents())
                                       .Property("Color", &TFont::Color, &TFont::SetColor)
                                       .TypeName("TColor")
                                       .Idents(ColorIdents())
                                       .Property("Height", &TFont::Height, &TFont::SetHeight)
                                       .Property("Name", &TFont::Name, &TFont::SetName)
                                       .TypeName("TFontName")
                                       .Property("Pitch", &TFont::Pitch, &TFont::SetPitch)
                                       .Default(TFontPitch::fpDefault)
                                       .Property("Size", &TFont::Size, &TFont::SetSize)
                                       .NotStored()
                                       .Property("Style", &TFont::Style, &TFont::SetStyle)
                                       .SetOf(FontStyleInfo(), "TFontStyles");
    return info;
}

const TClassInfo& PublishedClassInfo(const TBitmap*) {
    static const TClassInfo info = TPublished<TBitmap>("TBitmap");
    return info;
}
