// The pictures of the glyph library, registered as bitmap resources named by their numbers.
#include "appserver/glyphs/GlyphPictures.h"

#include "platform/vcl/Graphics.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using TRows = std::vector<std::string>;

// 'o' is the background, which the buttons draw transparently (it is the lower-left pixel).
const std::vector<std::pair<char, TColor>> kLegend = {
    {'o', clOlive}, {'k', clBlack}, {'w', clWhite}, {'g', clGray},
    {'c', clAqua},  {'r', clRed},   {'m', clMaroon}};

struct TGlyphPicture {
    int Number;
    TRows Rows;
    // Adds a second cell with the disabled look beside the first.
    bool WithDisabledCell;
};

// clang-format off
// 4: clear the list (a sheet with a red cross).
const TRows kClearList = {
    "oooooooooooooooo",
    "ookkkkkkkkkkoooo",
    "ookwwwwwwwwkoooo",
    "ookwggggggwkoooo",
    "ookwwwwwwwwkoooo",
    "ookwggggggwkoooo",
    "ookwwwwwwwwkoooo",
    "ookwggggggwkoooo",
    "ookwwwwwwrrkorro",
    "ookwggggggrrrroo",
    "ookwwwwwwwwrrooo",
    "ookwggggggwrrooo",
    "ookwwwwwwwrrrroo",
    "ookwwwwwwrrkorro",
    "ookkkkkkkkkkoooo",
    "oooooooooooooooo",
};

// 8: open the lookup window (a magnifying glass).
const TRows kOpenLookup = {
    "oooooooooooooooo",
    "ooookkkkkooooooo",
    "oookccccckoooooo",
    "ookcwwcccckooooo",
    "okcwccccccckoooo",
    "okcwccccccckoooo",
    "okccccccccckoooo",
    "okccccccccckoooo",
    "okccccccccckoooo",
    "ookccccccckooooo",
    "oookccccckmmoooo",
    "ooookkkkkommmooo",
    "ooooooooooommmoo",
    "oooooooooooommmo",
    "ooooooooooooommm",
    "oooooooooooooooo",
};

// 47: delete one item (a red cross).
const TRows kDeleteItem = {
    "oooooooooooooooo",
    "oooooooooooooooo",
    "oooooooooooooooo",
    "ooorroooooorrooo",
    "oooorroooorroooo",
    "ooooorroorrooooo",
    "oooooorrrroooooo",
    "ooooooorrooooooo",
    "ooooooorrooooooo",
    "oooooorrrroooooo",
    "ooooorroorrooooo",
    "oooorroooorroooo",
    "ooorroooooorrooo",
    "oooooooooooooooo",
    "oooooooooooooooo",
    "oooooooooooooooo",
};

// clang-format on

const std::vector<TGlyphPicture>& Pictures() {
    static const std::vector<TGlyphPicture> pictures = {
        {4, kClearList, true}, {8, kOpenLookup, false}, {47, kDeleteItem, false}};
    return pictures;
}

bool IsBackground(const TRows& rows, int x, int y) {
    if (y < 0 || y >= static_cast<int>(rows.size()) || x < 0 ||
        x >= static_cast<int>(rows[static_cast<size_t>(y)].size()))
        return true;
    return rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == 'o';
}

// The classic disabled look: the shape in grey over its white shadow one pixel right and down.
TRows DisabledLook(const TRows& rows) {
    TRows disabled = rows;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
            char& key = disabled[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (!IsBackground(rows, x, y))
                key = 'g';
            else if (!IsBackground(rows, x - 1, y - 1))
                key = 'w';
            else
                key = 'o';
        }
    return disabled;
}

TRows CellsOf(const TGlyphPicture& picture) {
    if (!picture.WithDisabledCell)
        return picture.Rows;
    TRows disabled = DisabledLook(picture.Rows);
    TRows cells;
    for (size_t y = 0; y < picture.Rows.size(); ++y)
        cells.push_back(picture.Rows[y] + disabled[y]);
    return cells;
}

} // namespace

void RegisterGlyphPictures() {
    static const bool registered = [] {
        for (const TGlyphPicture& picture : Pictures())
            RegisterBitmapResource(GlyphResourceName(picture.Number), TPixelFormat::pf4bit,
                                   CellsOf(picture), kLegend);
        return true;
    }();
    (void)registered;
}

AnsiString GlyphResourceName(int number) {
    return "GLYPH" + IntToStr(number);
}

bool HasGlyphPicture(int number) {
    for (const TGlyphPicture& picture : Pictures())
        if (picture.Number == number)
            return true;
    return false;
}
