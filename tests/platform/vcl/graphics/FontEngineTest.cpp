// TFontEngine: families to font files, faces, metrics, glyphs and the CJK fallback.
#include "platform/vcl/FontEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

// The one ideograph used for every glyph comparison below. DejaVu Sans has no glyph for it, which
// is what makes it fit for the fallback test.
constexpr char32_t kPi = U'批';

// Total coverage of a glyph; 0 means that it is blank. The sum starts from an int, so adding many
// byte values does not wrap at 255.
int Ink(const TGlyph& glyph) {
    return std::accumulate(glyph.Coverage.begin(), glyph.Coverage.end(), 0);
}

} // namespace

TEST(FontEngineTest, ChineseSystemFamiliesResolveToTheCjkFont) {
    // Chinese names, Latin names and a lower-case spelling must all reach the same file.
    for (const char* family : {"宋体", "SimSun", "simsun", "新宋体", "NSimSun"}) {
        TFontFile file = TFontEngine::Instance().FindFontFile(family, false, false);
        EXPECT_EQ(file.Family, "WenQuanYi Zen Hei") << family;
        EXPECT_NE(file.Path.find("wqy-zenhei"), std::string::npos) << family;
    }
    // A family that is installed under its own name must stay itself, so the substitution above
    // may not swallow every request.
    TFontFile dejaVu = TFontEngine::Instance().FindFontFile("DejaVu Sans", false, false);
    EXPECT_EQ(dejaVu.Family, "DejaVu Sans");
}

TEST(FontEngineTest, ChineseSystemFamiliesKeepACellOfTheCharacterHeight) {
    struct Case {
        int Height;
        int Ascent;
        int Descent;
    };
    // Ascent and descent add up to the height without its sign: 9 + 2 = 11, 14 + 2 = 16. A
    // negative height asks for a character height and a positive one for a cell height; with no
    // internal leading the two are equal, so -16 and 16 expect the same figures.
    const Case cases[] = {{-11, 9, 2}, {-12, 10, 2}, {-13, 11, 2}, {-16, 14, 2}, {16, 14, 2}};
    for (const Case& c : cases) {
        const TFontMetrics& metrics =
            TFontEngine::Instance().Face("宋体", c.Height, false, false).Metrics();
        EXPECT_EQ(metrics.Ascent, c.Ascent) << c.Height;
        EXPECT_EQ(metrics.Descent, c.Descent) << c.Height;
        EXPECT_EQ(metrics.InternalLeading, 0) << c.Height;
    }
}

TEST(FontEngineTest, FacesAreCachedPerFamilySizeAndStyle) {
    TFontEngine& engine = TFontEngine::Instance();
    // Addresses are compared, not contents: the same arguments must give the very same object,
    // while a change of bold or of height alone must give another.
    TFontFace& face = engine.Face("SimSun", -13, false, false);
    EXPECT_EQ(&engine.Face("SimSun", -13, false, false), &face);
    EXPECT_NE(&engine.Face("SimSun", -13, true, false), &face);
    EXPECT_NE(&engine.Face("SimSun", -16, false, false), &face);
}

TEST(FontEngineTest, CharactersALatinFontLacksComeFromTheCjkFont) {
    TFontEngine& engine = TFontEngine::Instance();
    const TGlyph& fallback = engine.Face("DejaVu Sans", -13, false, false).Glyph(kPi, true);
    const TGlyph& cjk = engine.Face("WenQuanYi Zen Hei", -13, false, false).Glyph(kPi, true);
    // Two blank glyphs would also be equal, so ink is required before the comparison means
    // anything.
    EXPECT_GT(Ink(fallback), 0);
    EXPECT_EQ(fallback.Coverage, cjk.Coverage);
    EXPECT_EQ(fallback.Advance, cjk.Advance);
}

TEST(FontEngineTest, MonochromeGlyphsHaveOnlyFullOrNoInk) {
    TFontFace& face = TFontEngine::Instance().Face("宋体", -13, false, false);
    // Both glyphs are held by reference and read after the second call, so the face must keep the
    // two forms apart and leave the first in place when it makes the other.
    const TGlyph& mono = face.Glyph(kPi, false);
    const TGlyph& smooth = face.Glyph(kPi, true);
    auto partial = [](uint8_t value) { return value != 0 && value != 255; };
    EXPECT_GT(Ink(mono), 0);
    EXPECT_TRUE(std::none_of(mono.Coverage.begin(), mono.Coverage.end(), partial));
    // The smooth form must have some value from 1 to 254; otherwise the monochrome check would
    // also pass on a face that ignores the flag.
    EXPECT_TRUE(std::any_of(smooth.Coverage.begin(), smooth.Coverage.end(), partial));
}

TEST(FontEngineTest, MissingStylesAreSynthesised) {
    TFontEngine& engine = TFontEngine::Instance();
    const TGlyph& regular = engine.Face("宋体", -16, false, false).Glyph(kPi, true);
    const TGlyph& bold = engine.Face("宋体", -16, true, false).Glyph(kPi, true);
    const TGlyph& italic = engine.Face("宋体", -16, false, true).Glyph(kPi, true);
    // Emboldening must add ink. A slant moves ink without having to change its total, so the
    // italic is compared by its coverage instead.
    EXPECT_GT(Ink(bold), Ink(regular));
    EXPECT_NE(italic.Coverage, regular.Coverage);
    // A carriage return must not move the pen, or text with line ends would be measured too wide.
    EXPECT_EQ(engine.Face("宋体", -16, false, false).Glyph(U'\r', true).Advance, 0);
}
