// Pictures as the user saw them: each screen pixel a block, the PNG marked only when its
// pixels are not square.
#include "platform/png.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/machine.hpp"
#include "platform/platform.hpp"

namespace platform::png {
namespace {

using machine::kDefaultPalette;
using machine::Rgb;
using machine::ScaleDacTo8Bit;

// Renders a made-up screen as raw RGB bytes and as a PNG, and compares both with what the screen,
// palette and block size call for. The first test probes single pixels of ScreenRgb; the second
// decodes ScreenPng with libpng and takes ScreenRgb as its reference, so it means little if the
// first fails. Both draw on Screen(), where a pixel differs by 7 from its right neighbour and by
// 193 from the one below (2241 modulo 256), so a slip of one row or column shows.
std::vector<std::uint8_t> Screen() {
    std::vector<std::uint8_t> screen(kScreenBytes);
    for (std::size_t i = 0; i < kScreenBytes; ++i) screen[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    return screen;
}

TEST(ScreenPicture, EachPictureRowAndColumnShowsTheScreenPixelItsBlockCovers) {
    std::array<Rgb, 256> dac = kDefaultPalette;
    // Red holds the low six bits of the index and green the high six, so no two indices share a
    // colour: 200 becomes 8, 50, 55.
    for (int i = 0; i < 256; ++i) dac[i] = Rgb{std::uint8_t(i % 64), std::uint8_t(i / 4), std::uint8_t(63 - i % 64)};
    const std::vector<std::uint8_t> screen = Screen();
    struct Case {
        PixelBlock block;
        int pictureX, pictureY, screenX, screenY;
    };
    // A kAsSeen block is 5 wide and 6 high, so the cases sit on both sides of block edges: (4,5)
    // is still screen pixel (0,0), (5,5) is (1,0) and (4,6) is (0,1). With the 2 by 3 block,
    // swapped width and height would turn (3,5) into (1,2).
    const Case cases[] = {
        {kScreenPixels, 0, 0, 0, 0},        {kScreenPixels, 319, 199, 319, 199}, {kScreenPixels, 17, 3, 17, 3},
        {kAsSeen, 0, 0, 0, 0},              {kAsSeen, 4, 5, 0, 0},               {kAsSeen, 5, 5, 1, 0},
        {kAsSeen, 4, 6, 0, 1},              {kAsSeen, 1599, 1199, 319, 199},     {kAsSeen, 1595, 1194, 319, 199},
        {kAsSeen, 1594, 1193, 318, 198},    {kAsSeen, 802, 601, 160, 100},       {PixelBlock{2, 3}, 3, 5, 1, 1},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> rgb = ScreenRgb(screen.data(), dac, c.block);
        const int width = kScreenWidth * c.block.width;
        ASSERT_EQ(rgb.size(), 3u * width * kScreenHeight * c.block.height);
        const Rgb& colour = dac[screen[c.screenY * kScreenWidth + c.screenX]];
        const std::size_t at = 3 * (static_cast<std::size_t>(c.pictureY) * width + c.pictureX);
        EXPECT_EQ(std::vector<std::uint8_t>(rgb.begin() + at, rgb.begin() + at + 3),
                  (std::vector<std::uint8_t>{ScaleDacTo8Bit(colour.red), ScaleDacTo8Bit(colour.green),
                                             ScaleDacTo8Bit(colour.blue)}))
            << c.block.width << "x" << c.block.height << " at " << c.pictureX << "," << c.pictureY;
    }
}

// Steps from chunk to chunk after the 8-byte signature: 4 bytes of length, 4 of type, the data and
// a 4-byte checksum, hence 12 + length.
bool HasChunk(const std::vector<std::uint8_t>& png, const char* type) {
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::memcmp(png.data() + at + 4, type, 4) == 0) return true;
        at += 12 + length;
    }
    return false;
}

TEST(ScreenPicture, ThePngHasTheBlocksSizeAndTheAspectMarkOnlyForTheScreenItself) {
    const std::vector<std::uint8_t> screen = Screen();
    struct Case {
        PixelBlock block;
        unsigned width, height;
        bool marked;
    };
    for (const Case& c : {Case{kScreenPixels, 320, 200, true}, Case{kAsSeen, 1600, 1200, false}}) {
        const std::vector<std::uint8_t> png = ScreenPng(screen.data(), kDefaultPalette, c.block);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
        // The format is chosen before the buffer is made, because PNG_IMAGE_SIZE depends on it.
        image.format = PNG_FORMAT_RGB;
        std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(rgb, ScreenRgb(screen.data(), kDefaultPalette, c.block)) << "decoded back pixel for pixel";
        EXPECT_EQ(HasChunk(png, "pHYs"), c.marked);
    }
}

}  // namespace
}  // namespace platform::png
