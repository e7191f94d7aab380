// The screen through the DAC into the byte order of a canvas's ImageData.
#include "platform/web/rgba_picture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace platform::web {
namespace {

using machine::kDefaultPalette;
using machine::Rgb;
using machine::ScaleDacTo8Bit;

// Expands a patterned screen through a DAC with two changed entries and checks that each pixel
// becomes red, green and blue scaled to 8 bits, followed by 255.
TEST(RgbaPicture, EachPixelIsItsDacColourScaledTo8BitsAndOpaque) {
    std::array<Rgb, 256> dac = kDefaultPalette;
    dac[1] = Rgb{63, 63, 63};
    // Scaled by 255 / 63, 10 becomes 40.48 and so 40, 42 becomes 170 and 21 becomes 85.
    dac[200] = Rgb{10, 42, 21};
    std::vector<std::uint8_t> screen(kScreenBytes);
    // 7 shares no factor with 256, so 256 neighbouring pixels of a row take every colour number
    // once.
    for (std::size_t i = 0; i < kScreenBytes; ++i) screen[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    screen[320] = 1;
    screen[321] = 200;
    std::vector<std::uint8_t> rgba(kRgbaBytes);
    ExpandToRgba(screen.data(), dac, rgba.data());

    // Counted and checked once, so a broken expansion gives one failure instead of one per pixel.
    int mismatches = 0;
    for (std::size_t i = 0; i < kScreenBytes; ++i) {
        const Rgb& c = dac[screen[i]];
        mismatches += rgba[4 * i] != ScaleDacTo8Bit(c.red) || rgba[4 * i + 1] != ScaleDacTo8Bit(c.green) ||
                      rgba[4 * i + 2] != ScaleDacTo8Bit(c.blue) || rgba[4 * i + 3] != 255;
    }
    EXPECT_EQ(mismatches, 0);
    // Row 1 starts with colour 1, white, and then colour 200.
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + 4 * 320, rgba.begin() + 4 * 322),
              (std::vector<std::uint8_t>{255, 255, 255, 255, 40, 170, 85, 255}));
}

}  // namespace
}  // namespace platform::web
