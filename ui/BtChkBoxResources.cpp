// The built-in pictures of the bitmap check box: bitmap resources CHECKED, GRAYED, UNCHECKED.
#include "ui/BtChkBoxResources.h"

#include "platform/vcl/Graphics.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// o olive background, w white top and left edge, g grey bottom and right edge, s silver face,
// b blue mark.
const std::vector<std::pair<char, TColor>> kLegend = {
    {'o', clOlive}, {'w', clWhite}, {'g', clGray}, {'s', clSilver}, {'b', clBlue}};

// clang-format off
const std::vector<std::string> kChecked = {
    "wwwwwwwwwwwwgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wssssssssbssgoooooo",
    "wsssssssbbssgoooooo",
    "wssbsssbbbssgoooooo",
    "wssbbsbbbsssgoooooo",
    "wssbbbbbssssgoooooo",
    "wsssbbbsssssgoooooo",
    "wssssbssssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wggggggggggggoooooo",
    "ooooooooooooooooooo",
};

const std::vector<std::string> kGrayed = {
    "wwwwwwwwwwwwgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wssssbbbssssgoooooo",
    "wsssbbsbbsssgoooooo",
    "wssssssbbsssgoooooo",
    "wsssssbbssssgoooooo",
    "wsssssbsssssgoooooo",
    "wsssssbsssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssbsssssgoooooo",
    "wsssssssssssgoooooo",
    "wggggggggggggoooooo",
    "ooooooooooooooooooo",
};

const std::vector<std::string> kUnchecked = {
    "wwwwwwwwwwwwgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wsssssssssssgoooooo",
    "wggggggggggggoooooo",
    "ooooooooooooooooooo",
};
// clang-format on

} // namespace

void RegisterCheckBoxResources() {
    static const bool registered = [] {
        RegisterBitmapResource("CHECKED", TPixelFormat::pf4bit, kChecked, kLegend);
        RegisterBitmapResource("GRAYED", TPixelFormat::pf4bit, kGrayed, kLegend);
        RegisterBitmapResource("UNCHECKED", TPixelFormat::pf4bit, kUnchecked, kLegend);
        return true;
    }();
    (void)registered;
}
