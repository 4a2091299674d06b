// Font files found through fontconfig, FreeType faces and glyphs, and text metrics.
#include "platform/vcl/FontEngine.h"

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/Graphics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr const char* kCjkFamily = "WenQuanYi Zen Hei";
// The character height used for a font height of 0.
constexpr int kDefaultPixelSize = 12;

// A family that the installed fonts replace, with the vertical metrics of the family replaced
// (as parts of the character height), so that text keeps the line height it was laid out for.
struct FamilySubstitute {
    const char* Family;
    const char* Replacement;
    double Ascent;
    double Descent;
};

// The Chinese system fonts have no internal leading: the cell is exactly the character height,
// 220 of 256 units above the baseline and 36 below.
constexpr std::array kSubstitutes = {
    FamilySubstitute{"宋体", kCjkFamily, 220.0 / 256, 36.0 / 256},
    FamilySubstitute{"SimSun", kCjkFamily, 220.0 / 256, 36.0 / 256},
    FamilySubstitute{"新宋体", kCjkFamily, 220.0 / 256, 36.0 / 256},
    FamilySubstitute{"NSimSun", kCjkFamily, 220.0 / 256, 36.0 / 256},
};

const FamilySubstitute* FindSubstitute(std::string_view family) {
    for (const FamilySubstitute& substitute : kSubstitutes)
        if (SameText(family, substitute.Family))
            return &substitute;
    return nullptr;
}

int Round(double value) {
    return static_cast<int>(std::lround(value));
}

bool IsControlCharacter(char32_t character) {
    return character < 0x20 || character == 0x7F;
}

std::string PatternString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(value);
}

int PatternInteger(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// Vertical metrics of the face in font units: from the OS/2 table, as the platform's text
// metrics are, else from the face's own ascender and descender.
std::pair<double, double> FaceAscentDescent(FT_Face face, const TT_OS2* os2) {
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0)
        return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -face->descender};
}

void CopyBitmap(const FT_Bitmap& bitmap, TGlyph& glyph) {
    glyph.Width = static_cast<int>(bitmap.width);
    glyph.Rows = static_cast<int>(bitmap.rows);
    glyph.Coverage.assign(static_cast<size_t>(glyph.Width) * glyph.Rows, 0);
    bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    for (int y = 0; y < glyph.Rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.Width; ++x) {
            uint8_t value = mono ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : row[x];
            glyph.Coverage[static_cast<size_t>(y) * glyph.Width + x] = value;
        }
    }
}

} // namespace

struct TFontEngine::Library {
    FT_Library FreeType = nullptr;
    FcConfig* Config = nullptr;
    ~Library() {
        if (Config != nullptr)
            FcConfigDestroy(Config);
        if (FreeType != nullptr)
            FT_Done_FreeType(FreeType);
    }
};

// A FreeType face set to one pixel size, with the styles it has to synthesise.
struct TFontFace::FaceData {
    FT_Face Face = nullptr;
    bool Embolden = false;
    bool Slant = false;
    ~FaceData() {
        if (Face != nullptr)
            FT_Done_Face(Face);
    }
    bool HasCharacter(char32_t character) const { return FT_Get_Char_Index(Face, character) != 0; }
};

TFontFace::TFontFace(std::unique_ptr<FaceData> primary, std::unique_ptr<FaceData> fallback,
                     const TFontMetrics& metrics)
    : primary_(std::move(primary)), fallback_(std::move(fallback)), metrics_(metrics) {}

TFontFace::~TFontFace() = default;

const TGlyph& TFontFace::Glyph(char32_t character, bool antialiased) {
    static const TGlyph kNoGlyph;
    if (IsControlCharacter(character))
        return kNoGlyph;
    auto key = std::make_pair(character, antialiased);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end())
        return it->second;

    // A character the family lacks comes from the CJK face; one that both lack is drawn as the
    // family's missing-character box.
    const FaceData& data =
        primary_->HasCharacter(character) || !fallback_ || !fallback_->HasCharacter(character)
            ? *primary_
            : *fallback_;
    // The CJK font's own hinting drops strokes at small sizes, so glyphs are hinted by
    // FreeType's auto-hinter: lightly when smoothed, fully when monochrome.
    FT_Int32 load =
        FT_LOAD_NO_BITMAP |
        (antialiased ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT);
    TGlyph glyph;
    if (FT_Load_Char(data.Face, character, load) == 0) {
        FT_GlyphSlot slot = data.Face->glyph;
        if (data.Slant)
            FT_GlyphSlot_Oblique(slot);
        if (data.Embolden)
            FT_GlyphSlot_Embolden(slot);
        if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
            glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
            glyph.Left = slot->bitmap_left;
            glyph.Top = slot->bitmap_top;
            CopyBitmap(slot->bitmap, glyph);
        }
    }
    return glyphs_.emplace(key, std::move(glyph)).first->second;
}

TFontEngine& TFontEngine::Instance() {
    static TFontEngine engine;
    return engine;
}

TFontEngine::TFontEngine() : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->FreeType) != 0)
        throw EInvalidGraphic("The font renderer cannot be started");
    library_->Config = FcInitLoadConfigAndFonts();
    if (library_->Config == nullptr)
        throw EInvalidGraphic("The font configuration cannot be loaded");
}

TFontEngine::~TFontEngine() = default;

TFontFile TFontEngine::FindFontFile(std::string_view family, bool bold, bool italic) {
    const FamilySubstitute* substitute = FindSubstitute(family);
    std::string asked(substitute != nullptr ? substitute->Replacement : family);

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(asked.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(library_->Config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(library_->Config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        throw EInvalidGraphic("No font serves the family " + std::string(family));

    TFontFile file;
    file.Path = PatternString(match, FC_FILE);
    file.Index = PatternInteger(match, FC_INDEX, 0);
    file.Family = PatternString(match, FC_FAMILY);
    FcPatternDestroy(match);
    return file;
}

std::unique_ptr<TFontFace::FaceData> TFontEngine::OpenFace(const TFontFile& file, int pixelSize,
                                                           bool bold, bool italic) {
    auto data = std::make_unique<TFontFace::FaceData>();
    if (FT_New_Face(library_->FreeType, file.Path.c_str(), file.Index, &data->Face) != 0) {
        data->Face = nullptr;
        throw EInvalidGraphic("The font file " + file.Path + " cannot be read");
    }
    if (FT_Set_Pixel_Sizes(data->Face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw EInvalidGraphic("The font file " + file.Path + " has no scalable outlines");
    // A family without a bold or italic face is emboldened or slanted here.
    data->Embolden = bold && (data->Face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    data->Slant = italic && (data->Face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    return data;
}

TFontFace& TFontEngine::Face(std::string_view family, int height, bool bold, bool italic) {
    auto key = std::make_tuple(std::string(family), height, bold, italic);
    auto it = faces_.find(key);
    if (it != faces_.end())
        return *it->second;

    TFontFile file = FindFontFile(family, bold, italic);
    // The size is set once the character height is known; open at a nominal size to read the
    // face's proportions.
    std::unique_ptr<TFontFace::FaceData> primary = OpenFace(file, kDefaultPixelSize, bold, italic);
    FT_Face face = primary->Face;
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double units = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
    auto [ascentUnits, descentUnits] = FaceAscentDescent(face, os2);
    double ascent = ascentUnits / units;
    double descent = descentUnits / units;
    if (const FamilySubstitute* substitute = FindSubstitute(family)) {
        ascent = substitute->Ascent;
        descent = substitute->Descent;
    }
    int pixelSize = height < 0   ? -height
                    : height > 0 ? Round(height / (ascent + descent))
                                 : kDefaultPixelSize;
    pixelSize = std::max(pixelSize, 1);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));

    double scale = pixelSize / units;
    TFontMetrics metrics;
    metrics.Ascent = Round(ascent * pixelSize);
    metrics.Descent = Round(descent * pixelSize);
    metrics.InternalLeading = std::max(metrics.Ascent + metrics.Descent - pixelSize, 0);
    metrics.AveCharWidth = os2 != nullptr ? Round(os2->xAvgCharWidth * scale) : pixelSize / 2;
    metrics.MaxCharWidth = Round(face->max_advance_width * scale);
    metrics.UnderlineThickness = std::max(Round(face->underline_thickness * scale), 1);
    metrics.UnderlineOffset = std::clamp(Round(-face->underline_position * scale) - 1, 0,
                                         std::max(metrics.Descent - metrics.UnderlineThickness, 0));
    metrics.StrikeOutThickness =
        std::max(os2 != nullptr ? Round(os2->yStrikeoutSize * scale) : 1, 1);
    metrics.StrikeOutOffset =
        os2 != nullptr ? Round(os2->yStrikeoutPosition * scale) : metrics.Ascent / 3;

    std::unique_ptr<TFontFace::FaceData> fallback;
    TFontFile cjk = FindFontFile(kCjkFamily, bold, italic);
    if (cjk.Path != file.Path || cjk.Index != file.Index)
        fallback = OpenFace(cjk, pixelSize, bold, italic);

    auto created =
        std::unique_ptr<TFontFace>(new TFontFace(std::move(primary), std::move(fallback), metrics));
    return *faces_.emplace(std::move(key), std::move(created)).first->second;
}
