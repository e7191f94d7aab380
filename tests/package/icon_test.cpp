// The icons as built: each is a square PNG of its size, in the program's palette colours
// only, with rounded corners and the green text row along the bottom, and its white
// cells read back as the font's glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "icon_art.hpp"
#include "platform/machine.hpp"
#include "screen/screen.hpp"
#include "support/png_reader.hpp"

namespace {

// Checks each built icon's size, colours, transparency and drawn glyph. The size list drives
// everything: a size is the test parameter, names the folder the PNG is read from and is the width
// and height expected of it. SetUp decodes the file into an Icon before each test, and the tests
// then read pixels through At and match them to palette entries through Is, which looks at colour
// alone, so opacity is checked separately.
constexpr int kSizes[] = {LIFE_ICON_SIZES};
// The comparison covers rows and columns 0 to 6 of a character that takes eight bytes in the font.
constexpr int kGlyphCells = 7;

struct Rgba {
    int r, g, b, a;
};

struct Icon {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Pixels are stored row by row, four bytes each: in a 16 pixel wide icon, (3, 2) starts at
    // byte 4 * (2 * 16 + 3) = 140. An x beyond the width would read from the next row without an
    // error.
    Rgba At(int x, int y) const {
        const unsigned char* p = &rgba.at(4 * (static_cast<std::size_t>(y) * width + x));
        return {p[0], p[1], p[2], p[3]};
    }
};

Icon ReadIcon(const std::string& path) {
    testsupport::DecodedPng decoded = testsupport::DecodePng(path, PNG_FORMAT_RGBA);
    Icon icon;
    icon.width = decoded.width;
    icon.height = decoded.height;
    icon.rgba = std::move(decoded.pixels);
    return icon;
}

// Palette entries are in DAC units and are scaled to 8 bits here, so that they compare directly
// with PNG channels.
std::array<int, 3> Colour(std::uint8_t index) {
    const platform::machine::Rgb& dac = platform::machine::kDefaultPalette[index];
    return {platform::machine::ScaleDacTo8Bit(dac.red), platform::machine::ScaleDacTo8Bit(dac.green),
            platform::machine::ScaleDacTo8Bit(dac.blue)};
}

bool Is(const Rgba& pixel, std::uint8_t index) {
    return std::array<int, 3>{pixel.r, pixel.g, pixel.b} == Colour(index);
}

class IconFile : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        path = std::string(LIFE_ICON_DIR) + "/" + std::to_string(GetParam()) + "x" + std::to_string(GetParam()) +
               "/" + LIFE_APP_ID + ".png";
        icon = ReadIcon(path);
        // A fatal failure in SetUp keeps the test body from running, so no test indexes an empty
        // icon.
        ASSERT_FALSE(icon.rgba.empty()) << "cannot decode " << path;
    }
    std::string path;
    Icon icon;
};

TEST_P(IconFile, IsASquareOfItsSizeInPaletteColoursWithRoundedCorners) {
    int size = GetParam();
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    int foreign = 0;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            Rgba p = icon.At(x, y);
            bool known = Is(p, icon_art::kDeadColour) || Is(p, icon_art::kLiveColour) ||
                         Is(p, icon_art::kCaptionColour) || Is(p, icon_art::kFieldColour);
            // Only fully transparent pixels are exempt; a partly transparent one must still carry
            // an exact palette colour.
            foreign += p.a > 0 && !known;
        }
    }
    EXPECT_EQ(foreign, 0) << "pixels in colours the program does not use";
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
        EXPECT_LT(icon.At(x, y).a, 255) << "corner " << x << "," << y << " is not rounded";
    }
    EXPECT_EQ(icon.At(size / 2, size / 2).a, 255);
    // The middle of the left edge must be opaque, so the rounding can't take the whole side.
    EXPECT_EQ(icon.At(0, size / 2).a, 255);
    EXPECT_TRUE(Is(icon.At(size / 2, size - 1), icon_art::kCaptionColour)) << "no text row at the bottom";
}

TEST_P(IconFile, WhiteCellsSpellTheFontsGlyphCentredAcross) {
    int size = GetParam();
    // The bounds start inside out, so the first live pixel sets all four, and right stays -1 when
    // there is none.
    int left = size, right = -1, top = size, bottom = -1;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            if (!Is(icon.At(x, y), icon_art::kLiveColour)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "no live cells";
    // The glyph fills its 7 x 7 cells to the edges, so its live cells span a square.
    EXPECT_EQ(right - left, bottom - top);
    // Compares the left and right margins; a 64 pixel icon may be off by 64 / 32 + 1 = 3 pixels.
    EXPECT_LE(std::abs(left - (size - 1 - right)), size / 32 + 1) << "not centred across";

    // Each glyph pixel is sampled in the middle of its cell.
    double cell = (right - left + 1) / static_cast<double>(kGlyphCells);
    std::string expected, seen;
    for (int row = 0; row < kGlyphCells; ++row) {
        for (int column = 0; column < kGlyphCells; ++column) {
            // Bit 0 is the leftmost column, and the shift is done before the mask.
            bool bit = (screen::Font8x8[8 * icon_art::kGlyph + row] >> column & 1) != 0;
            // With a span of 21 pixels a cell is 3 wide, so column 2 is sampled at left + 7, the
            // middle of pixels 6 to 8.
            Rgba p = icon.At(left + static_cast<int>((column + 0.5) * cell), top + static_cast<int>((row + 0.5) * cell));
            expected += bit ? '#' : '.';
            // A question mark stands for neither colour, so a wrong colour can't pass as a dead
            // cell.
            seen += Is(p, icon_art::kLiveColour) ? '#' : Is(p, icon_art::kDeadColour) ? '.' : '?';
        }
        expected += '\n';
        seen += '\n';
    }
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconFile, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "px"; });

}  // namespace
