// TBitmap: pixels, pixel formats, transparency, named bitmap resources and PNG files.
#include "platform/vcl/Graphics.h"

#include "platform/vcl/Png.h"

#include <algorithm>
#include <map>

namespace {

// A registered picture, ready to be copied into a bitmap.
struct BitmapResource {
    int Width = 0;
    int Height = 0;
    TPixelFormat PixelFormat = TPixelFormat::pfDevice;
    // Row by row from the top, Width * Height entries, already reduced to the colours of
    // PixelFormat.
    std::vector<TColor> Pixels;
};

// Resources by upper-cased name. A function-local static, so registration from the static
// initialisers of other files finds it ready.
std::map<AnsiString, BitmapResource>& Resources() {
    static std::map<AnsiString, BitmapResource> resources;
    return resources;
}

// The squared distance is enough because results are only compared with each other. The largest
// value, 3 * 255 * 255 = 195075, fits an int easily.
int ColorDistance(TColor a, TColor b) {
    int dr = GetRValue(a) - GetRValue(b);
    int dg = GetGValue(a) - GetGValue(b);
    int db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

// The colour of the palette nearest to color; color itself when the palette is empty.
TColor NearestColor(const std::vector<TColor>& palette, TColor color) {
    if (palette.empty())
        return color;
    // On a tie the earlier palette entry wins. For black and white, a grey of 127 is 48387 from
    // black and 49152 from white, so it turns black, while 128 turns white.
    return *std::min_element(palette.begin(), palette.end(), [color](TColor a, TColor b) {
        return ColorDistance(a, color) < ColorDistance(b, color);
    });
}

// What a pixel of the format holds for color: its RGB value (markers such as clNone have bits
// above the RGB part, which a pixel does not keep), mapped to the format's palette.
TColor StoredColor(TPixelFormat pixelFormat, TColor color) {
    return NearestColor(PixelFormatPalette(pixelFormat), ColorToRGB(color) & 0xFFFFFF);
}

// The first entry for a key wins if the legend holds it twice. A key without an entry throws,
// which ends the registration.
TColor KeyColor(const std::vector<std::pair<char, TColor>>& legend, char key) {
    for (const auto& [legendKey, color] : legend)
        if (legendKey == key)
            return color;
    throw EInvalidGraphic(std::string("Bitmap resource key '") + key + "' has no colour");
}

} // namespace

const std::vector<TColor>& PixelFormatPalette(TPixelFormat pixelFormat) {
    // An empty palette means that the format does not restrict colours, as NearestColor then
    // returns its input.
    static const std::vector<TColor> kNone;
    static const std::vector<TColor> kMonochrome = {clBlack, clWhite};
    static const std::vector<TColor> kSixteen = {
        clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
        clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
    switch (pixelFormat) {
    case TPixelFormat::pf1bit:
        return kMonochrome;
    case TPixelFormat::pf4bit:
        return kSixteen;
    default:
        return kNone;
    }
}

void RegisterBitmapResource(const AnsiString& name, TPixelFormat pixelFormat,
                            const std::vector<std::string>& rows,
                            const std::vector<std::pair<char, TColor>>& legend) {
    BitmapResource resource;
    resource.PixelFormat = pixelFormat;
    resource.Height = static_cast<int>(rows.size());
    // The first row sets the width that the other rows must match. No rows at all give a 0 by 0
    // picture.
    resource.Width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    for (const std::string& row : rows) {
        if (static_cast<int>(row.size()) != resource.Width)
            throw EInvalidGraphic("Bitmap resource " + name + " has rows of different lengths");
        for (char key : row)
            resource.Pixels.push_back(StoredColor(pixelFormat, KeyColor(legend, key)));
    }
    // Stored only after every row has passed, so a throw above leaves the registry as it was. A
    // later registration under the same name, in whatever case, replaces the earlier one.
    Resources()[UpperCase(name)] = std::move(resource);
}

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

// Copies pixels, format and transparency settings, but not the canvas: a canvas already handed out
// keeps drawing on this bitmap. A null source empties the picture and leaves format and
// transparency settings alone.
void TBitmap::Assign(const TBitmap* source) {
    if (source == this)
        return;
    if (source == nullptr) {
        width_ = 0;
        height_ = 0;
        pixels_.clear();
        Changed();
        return;
    }
    width_ = source->width_;
    height_ = source->height_;
    pixels_ = source->pixels_;
    pixelFormat_ = source->pixelFormat_;
    transparent_ = source->transparent_;
    transparentMode_ = source->transparentMode_;
    transparentColor_ = source->transparentColor_;
    Changed();
}

void TBitmap::SetWidth(int width) {
    SetSize(width, height_);
}
void TBitmap::SetHeight(int height) {
    SetSize(width_, height);
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    // New area starts black, a colour that both palettes contain. Going from 4 by 4 to 6 by 2
    // keeps the first four pixels of the top two rows and leaves columns 4 and 5 black.
    std::vector<TColor> pixels(static_cast<size_t>(width) * height, clBlack);
    for (int y = 0; y < std::min(height, height_); ++y)
        std::copy_n(ScanLine(y), std::min(width, width_),
                    pixels.data() + static_cast<size_t>(y) * width); // no element when width is 0
    // The old size must stay in place until the copy is done, since ScanLine finds its rows
    // through width_.
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat pixelFormat) {
    if (pixelFormat == pixelFormat_)
        return;
    pixelFormat_ = pixelFormat;
    const std::vector<TColor>& palette = PixelFormatPalette(pixelFormat);
    // The reduction overwrites the pixels, so switching to pf1bit and back to a format without a
    // palette does not bring the former colours back.
    for (TColor& pixel : pixels_)
        pixel = NearestColor(palette, pixel);
    Changed();
}

TColor TBitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return clNone;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

// Writes outside the bitmap are dropped. Changed is not called here, so that a drawing operation
// can set many pixels and report once at its end, as the TCanvas methods do.
void TBitmap::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<size_t>(y) * width_ + x] = StoredColor(pixelFormat_, color);
}

// The row number is not checked. The pointer goes stale once pixels_ is replaced, for example by
// SetSize or Assign.
const TColor* TBitmap::ScanLine(int y) const {
    return pixels_.data() + static_cast<size_t>(y) * width_;
}

void TBitmap::SetTransparent(bool transparent) {
    Update(transparent_, transparent);
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
    Update(transparentMode_, mode);
}

// Unless the mode is fixed, the bottom left pixel is the key, so drawing on that pixel can change
// which colour counts as transparent.
TColor TBitmap::TransparentColor() const {
    if (transparentMode_ == TTransparentMode::tmFixed)
        return transparentColor_;
    if (Empty())
        return clDefault;
    return Pixel(0, height_ - 1);
}

// Setting a colour also switches to the fixed mode; otherwise TransparentColor would go on reading
// the corner pixel.
void TBitmap::SetTransparentColor(TColor color) {
    transparentColor_ = color;
    transparentMode_ = TTransparentMode::tmFixed;
    Changed();
}

// Created on first use and owned by the bitmap, so the pointer must not outlive it.
TCanvas* TBitmap::Canvas() {
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(this);
    return canvas_.get();
}

void TBitmap::LoadFromResourceName(const AnsiString& name) {
    auto it = Resources().find(UpperCase(name));
    if (it == Resources().end())
        throw EResNotFound("Resource " + name + " not found");
    // The lookup has succeeded by now, so an unknown name throws with the bitmap unchanged.
    // Transparency settings are kept.
    const BitmapResource& resource = it->second;
    width_ = resource.Width;
    height_ = resource.Height;
    pixels_ = resource.Pixels;
    pixelFormat_ = resource.PixelFormat;
    Changed();
}

void TBitmap::LoadFromFile(const std::string& path) {
    ReadPng(*this, path);
}

void TBitmap::SaveToFile(const std::string& path) const {
    WritePng(*this, path);
}
