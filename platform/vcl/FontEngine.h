// Font files found through fontconfig, FreeType faces cached by family, size and style, glyphs
// rendered smooth or monochrome, and the metrics the canvas lays text out with.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// One rendered glyph, placed relative to the pen position on the baseline.
struct TGlyph {
    int Advance = 0; // pixels from this pen position to the next
    int Left = 0;    // from the pen position to the first column
    int Top = 0;     // from the baseline up to the first row
    int Width = 0;
    int Rows = 0;
    std::vector<uint8_t> Coverage; // Rows x Width; 0 no ink, 255 full ink
};

// Metrics of a face at its size, in pixels.
struct TFontMetrics {
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0; // Ascent + Descent less the character height
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    int UnderlineOffset = 1; // rows below the baseline where the underline starts
    int UnderlineThickness = 1;
    int StrikeOutOffset = 0; // rows above the baseline where the strike-out line starts
    int StrikeOutThickness = 1;
};

// Where a family's glyphs come from: a font file and the face in it.
struct TFontFile {
    std::string Path;
    int Index = 0;
    std::string Family; // the family the file holds, which may differ from the one asked for
};

// A font at one size and style: the face of its family and, for characters that face lacks,
// the CJK face at the same size. Glyphs are rendered once and kept.
class TFontFace {
public:
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;
    ~TFontFace();

    const TFontMetrics& Metrics() const { return metrics_; }
    // The glyph of a character; control characters have none and no width.
    const TGlyph& Glyph(char32_t character, bool antialiased);

private:
    friend class TFontEngine;
    struct FaceData;
    TFontFace(std::unique_ptr<FaceData> primary, std::unique_ptr<FaceData> fallback,
              const TFontMetrics& metrics);

    std::unique_ptr<FaceData> primary_;
    std::unique_ptr<FaceData> fallback_;
    TFontMetrics metrics_;
    std::map<std::pair<char32_t, bool>, TGlyph> glyphs_;
};

// The process's fonts. Not for concurrent use: drawing happens on one thread.
class TFontEngine {
public:
    static TFontEngine& Instance();
    TFontEngine(const TFontEngine&) = delete;
    TFontEngine& operator=(const TFontEngine&) = delete;
    ~TFontEngine();

    // The file that serves a family (UTF-8). The Chinese system families ("宋体", "SimSun" and
    // their fixed-pitch forms) are taken to the installed CJK font, which fontconfig alone
    // does not do; any other family goes to fontconfig's best match.
    TFontFile FindFontFile(std::string_view family, bool bold, bool italic);
    // The face of a family (UTF-8) at a font height (negative: character height, positive:
    // cell height, in pixels).
    TFontFace& Face(std::string_view family, int height, bool bold, bool italic);

private:
    TFontEngine();
    std::unique_ptr<TFontFace::FaceData> OpenFace(const TFontFile& file, int pixelSize, bool bold,
                                                  bool italic);

    struct Library;
    std::unique_ptr<Library> library_;
    std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<TFontFace>> faces_;
};
