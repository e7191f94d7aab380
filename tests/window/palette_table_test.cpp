// The DAC's 6-bit values as 8-bit ARGB pixels, and the screen expanded through them.
#include "platform/window/palette_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/platform.hpp"

namespace platform::window {
namespace {

using machine::kDefaultPalette;
using machine::Rgb;

// Checks the two stages that turn a screen byte into a window pixel. BuildPaletteTable makes
// 32-bit pixels from the DAC's colours, with alpha in the top byte and red, green and blue below
// it, and Channel cuts one of these bytes out by its shift. ExpandScreen then looks up each screen
// byte in such a table and writes rows at a given pitch; it is tested with an invented table, so
// its result does not depend on the colour scaling.
std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

TEST(PaletteTable, EverySixBitValueScalesToTheNearestEightBitOne) {
    std::array<Rgb, 256> dac{};
    for (int i = 0; i < 256; ++i) {
        int v = i % 64;
        // The channels run differently so that a swap shows: entry 70 is red 6, green 57, blue 17.
        dac[i] = Rgb{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(63 - v), static_cast<std::uint8_t>(i / 4)};
    }
    PaletteTable table = BuildPaletteTable(dac);
    for (int i = 0; i < 256; ++i) {
        // Rounds to nearest instead of cutting off: 11 gives 44.52 and so 45, not 44.
        auto expected = [](int six) { return static_cast<std::uint32_t>(std::lround(six * 255.0 / 63.0)); };
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i] >> 24, 0xFFu);
        EXPECT_EQ(Channel(table[i], 16), expected(i % 64));
        EXPECT_EQ(Channel(table[i], 8), expected(63 - i % 64));
        EXPECT_EQ(Channel(table[i], 0), expected(i / 4));
    }
}

TEST(PaletteTable, DefaultColoursOfTheMenu) {
    PaletteTable table = BuildPaletteTable(kDefaultPalette);
    EXPECT_EQ(table[0], 0xFF000000u);   // black
    EXPECT_EQ(table[2], 0xFF00AA00u);   // green caption background
    EXPECT_EQ(table[6], 0xFFAA5500u);   // brown field
    EXPECT_EQ(table[15], 0xFFFFFFFFu);  // white text
}

TEST(ExpandScreen, EachPixelThroughTheTableRowsAtThePitch) {
    std::vector<std::uint8_t> screen(kScreenBytes);
    for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
    PaletteTable table{};
    // The index sits in the top byte, so every entry is unique and a wrong lookup shows: entry 5
    // is 0x05010203.
    for (int i = 0; i < 256; ++i) table[i] = 0x01000000u * static_cast<std::uint32_t>(i) + 0x00010203u;

    // The pitch is in bytes: 1304 here, or 326 pixels, of which the last 6 are padding.
    const int pitch = 320 * 4 + 24;  // rows padded, as a texture lock may give them
    const std::uint32_t kUntouched = 0xDEADBEEF;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pitch / 4) * 200, kUntouched);
    ExpandScreen(screen.data(), table, pixels.data(), pitch);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(pixels[y * (pitch / 4) + x], table[screen[x + 320 * y]]) << x << "," << y;
        }
        // The padding must keep its fill value, which shows that no row is written past its 320
        // pixels.
        for (int pad = 320; pad < pitch / 4; ++pad) ASSERT_EQ(pixels[y * (pitch / 4) + pad], kUntouched);
    }
}

}  // namespace
}  // namespace platform::window
