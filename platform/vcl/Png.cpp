// Reading and writing a TBitmap as a PNG file, through libpng's simplified interface.
#include "platform/vcl/Png.h"

#include "platform/os/Files.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace {

// Converts between a TBitmap and PNG bytes held in memory, with the file read or written in one
// piece. WritePng picks a palette through WritePalette, lays out either index bytes or colour
// bytes, and lets EncodePng compress them before anything reaches the file. ReadPng has libpng
// deliver plain RGB, builds a separate picture from it and narrows its pixel format at the end.
// Both directions share DistinctColors and PaletteIndex. The limit of 256 keeps each index within
// one png_byte, 0 to 255.
constexpr size_t kMaxPaletteSize = 256;

// The colours of the picture in order of first use, or an empty list when it uses more than
// kMaxPaletteSize of them.
std::vector<TColor> DistinctColors(const TBitmap& bitmap) {
    std::vector<TColor> colors;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const TColor* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (std::find(colors.begin(), colors.end(), row[x]) != colors.end())
                continue;
            // Tested only for a colour not yet listed, so a picture of exactly 256 colours keeps
            // its list and the 257th colour gives the empty one.
            if (colors.size() == kMaxPaletteSize)
                return {};
            colors.push_back(row[x]);
        }
    }
    return colors;
}

// The palette a picture is written with: the format's own colours for pf1bit and pf4bit, the
// colours used for pf8bit, none (a true-colour file) otherwise.
std::vector<TColor> WritePalette(const TBitmap& bitmap) {
    switch (bitmap.PixelFormat()) {
    case TPixelFormat::pf1bit:
    case TPixelFormat::pf4bit:
        return PixelFormatPalette(bitmap.PixelFormat());
    case TPixelFormat::pf8bit:
        return DistinctColors(bitmap);
    default:
        return {};
    }
}

void PutRgb(png_byte* out, TColor color) {
    out[0] = static_cast<png_byte>(GetRValue(color));
    out[1] = static_cast<png_byte>(GetGValue(color));
    out[2] = static_cast<png_byte>(GetBValue(color));
}

TColor GetRgb(const png_byte* in) {
    return RGB(in[0], in[1], in[2]);
}

size_t PaletteIndex(const std::vector<TColor>& palette, TColor color) {
    // A colour that is not in the palette gives palette.size(), which PaletteFormat uses as its
    // test. WritePng has no such test and relies on each pixel having an entry.
    return static_cast<size_t>(std::find(palette.begin(), palette.end(), color) - palette.begin());
}

std::string EncodePng(png_image& image, const std::vector<png_byte>& pixels,
                      const std::vector<png_byte>& colormap) {
    const void* map = colormap.empty() ? nullptr : colormap.data();
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size; the second call does the writing. The
    // zero after the size keeps the samples as they are, and the zero stride means rows packed
    // without gaps.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map))
        throw EInvalidGraphic(std::string("Cannot write PNG picture: ") + image.message);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, map))
        throw EInvalidGraphic(std::string("Cannot write PNG picture: ") + image.message);
    // The second call sets size to the bytes really written, so the string is cut to that length.
    bytes.resize(size);
    return bytes;
}

// The pixel format that holds every colour of a palette picture without change.
TPixelFormat PaletteFormat(const TBitmap& picture) {
    std::vector<TColor> used = DistinctColors(picture);
    // The narrower format is tried first. What counts is whether the colours are in the format's
    // palette, not how many there are: two colours missing from both palettes give pf8bit. An
    // empty list would pass for pf1bit, so the picture must have at most 256 colours, as one from
    // a palette file does.
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit}) {
        const std::vector<TColor>& palette = PixelFormatPalette(format);
        bool held = std::all_of(used.begin(), used.end(), [&](TColor color) {
            return PaletteIndex(palette, color) < palette.size();
        });
        if (held)
            return format;
    }
    return TPixelFormat::pf8bit;
}

} // namespace

void WritePng(const TBitmap& bitmap, const std::string& path) {
    if (bitmap.Empty())
        throw EInvalidGraphic("Cannot write an empty picture as PNG");
    std::vector<TColor> palette = WritePalette(bitmap);
    bool withAlpha = bitmap.PixelFormat() == TPixelFormat::pf32bit;

    png_image image;
    // libpng expects the structure zeroed, apart from the version, before its first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.Width());
    image.height = static_cast<png_uint_32>(bitmap.Height());
    std::vector<png_byte> colormap;
    std::vector<png_byte> pixels;
    // A pf8bit picture of more than 256 colours has an empty palette here and takes the
    // true-colour branch.
    if (!palette.empty()) {
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = static_cast<png_uint_32>(palette.size());
        // Three bytes for each entry, so entry 2 fills bytes 6 to 8.
        colormap.resize(palette.size() * 3);
        for (size_t i = 0; i < palette.size(); ++i)
            PutRgb(&colormap[i * 3], palette[i]);
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                pixels.push_back(static_cast<png_byte>(PaletteIndex(palette, bitmap.Pixel(x, y))));
    } else {
        image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        size_t channels = withAlpha ? 4 : 3;
        // PutRgb sets three bytes of each pixel, so the 0xFF fill remains as the opaque alpha: in
        // a 2 x 1 pf32bit picture bytes 3 and 7 keep it. The cast makes the product a size_t
        // before it can overflow an int.
        pixels.resize(static_cast<size_t>(bitmap.Width()) * bitmap.Height() * channels, 0xFF);
        png_byte* out = pixels.data();
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x, out += channels)
                PutRgb(out, bitmap.Pixel(x, y));
    }
    // Encoding finishes before the file is touched, so a failure in EncodePng leaves an existing
    // file as it was.
    WriteFileBytes(path, EncodePng(image, pixels, colormap));
}

void ReadPng(TBitmap& bitmap, const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw EInvalidGraphic("'" + path + "' is not a PNG picture: " + image.message);
    // Both flags describe the file and must be read before image.format is replaced by the format
    // wanted for the output.
    bool paletteFile = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    bool alphaFile = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE depends on image.format, so the format has to be set first.
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    const png_color white = {0xFF, 0xFF, 0xFF};
    if (!png_image_finish_read(&image, &white, pixels.data(), 0, nullptr))
        throw EInvalidGraphic("'" + path + "' is not a PNG picture: " + image.message);

    // The work is done on a local picture, so the caller's bitmap stays unchanged when decoding
    // throws.
    TBitmap picture;
    picture.SetPixelFormat(TPixelFormat::pf24bit);
    picture.SetSize(static_cast<int>(image.width), static_cast<int>(image.height));
    const png_byte* in = pixels.data();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x, in += 3)
            picture.SetPixel(x, y, GetRgb(in));
    // The palette test comes first, so a palette file with transparency gets a palette format and
    // not pf32bit.
    if (paletteFile)
        picture.SetPixelFormat(PaletteFormat(picture));
    else if (alphaFile)
        picture.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap.Assign(&picture);
}
