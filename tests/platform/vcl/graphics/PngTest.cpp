// PNG files: pictures of every pixel format survive a round trip; bad files are refused.
#include "platform/vcl/Png.h"

#include "platform/os/Files.h"

#include "Ink.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Gives each test a directory of its own, removed with its contents afterwards. The process id in
// the name keeps test processes that run side by side from deleting each other's files.
class PngTest : public testing::Test {
protected:
    void SetUp() override {
        directory_ =
            std::filesystem::path(testing::TempDir()) / ("vcl_png_" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }
    std::string File(const char* name) const { return (directory_ / name).string(); }

private:
    std::filesystem::path directory_;
};

// A picture using count colours of the 16 standard ones (or a colour ramp when count > 16).
std::unique_ptr<TBitmap> Picture(TPixelFormat format, int count) {
    // 20 * 7 is 140 pixels, so a count of 140 gives every pixel its own colour.
    auto bitmap = FilledBitmap(20, 7, clWhite);
    const std::vector<TColor>& standard = PixelFormatPalette(TPixelFormat::pf4bit);
    for (int i = 0; i < 20 * 7; ++i) {
        int k = i % count;
        // In the ramp, red alone tells the values of k apart, so it does no harm that k * 7 passes
        // 255 from k = 37 and keeps just its low byte.
        TColor color = count <= 16 ? standard[static_cast<size_t>(k)] : RGB(k, 255 - k, k * 7);
        bitmap->SetPixel(i % 20, i / 20, color);
    }
    // Converting comes last, after the painting in 24 bits. Tests compare against this converted
    // bitmap, so colours lost in the conversion do not count as faults of the file.
    bitmap->SetPixelFormat(format);
    return bitmap;
}

} // namespace

TEST_F(PngTest, PicturesOfEveryFormatRoundTrip) {
    struct Case {
        TPixelFormat Format;
        int Colors;
    };
    const Case cases[] = {
        {TPixelFormat::pf1bit, 2},    {TPixelFormat::pf4bit, 16},   {TPixelFormat::pf8bit, 60},
        {TPixelFormat::pf24bit, 140}, {TPixelFormat::pf32bit, 140},
    };
    for (const Case& c : cases) {
        auto written = Picture(c.Format, c.Colors);
        std::string path = File("picture.png");
        written->SaveToFile(path);
        TBitmap read;
        read.LoadFromFile(path);
        SCOPED_TRACE(static_cast<int>(c.Format));
        // The format must survive too, not just the colours: a 1-bit picture may not come back as
        // 24-bit.
        EXPECT_EQ(read.PixelFormat(), c.Format);
        ASSERT_EQ(read.Width(), written->Width());
        ASSERT_EQ(read.Height(), written->Height());
        for (int y = 0; y < read.Height(); ++y)
            for (int x = 0; x < read.Width(); ++x)
                ASSERT_EQ(read.Pixel(x, y), written->Pixel(x, y)) << x << "," << y;
    }
}

TEST_F(PngTest, BadPicturesAndFilesAreRefused) {
    TBitmap empty;
    EXPECT_THROW(empty.SaveToFile(File("empty.png")), EInvalidGraphic);

    WriteFileBytes(File("text.png"), "not a picture");
    auto bitmap = FilledBitmap(2, 2, clRed);
    EXPECT_THROW(bitmap->LoadFromFile(File("text.png")), EInvalidGraphic);
    // A refused load leaves the old picture in place.
    EXPECT_EQ(bitmap->Pixel(0, 0), clRed);
    // A file that cannot be opened or created is an input/output error, kept distinct from one
    // that opens but holds no picture. Saving does not create missing directories.
    EXPECT_THROW(bitmap->LoadFromFile(File("missing.png")), EInOutError);
    EXPECT_THROW(bitmap->SaveToFile(File("no/such/dir/x.png")), EInOutError);
}
