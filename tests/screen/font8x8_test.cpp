// The font table: glyphs against their published rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "screen/screen.hpp"

namespace {

// Spells a glyph as 16 upper-case hex digits, two for each of its eight rows, top row first. Code
// 65 reads table bytes 520 to 527.
std::string GlyphHex(int code) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 8; ++i) {
        std::uint8_t b = screen::Font8x8[8 * code + i];
        // High half first, so that the string reads like the written byte: 0x1C gives "1C". The
        // unsigned type keeps the shifted index within 0 to 15.
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

TEST(Font8x8, GlyphsMatchTheirPublishedRows) {
    const std::pair<int, const char*> glyphs[] = {
        {0, "0000000000000000"},   {1, "7E81A581BD99817E"},  {15, "995A3CE7E73C5A99"},
        {31, "00FFFF7E3C180000"},  {32, "0000000000000000"}, {48, "3E63636363633E00"},
        {65, "1C3663637F636300"},  {86, "6363636363361C00"}, {95, "00000000000000FF"},
        {106, "18001C181818180F"}, {121, "00006363736E603E"}, {127, "00081C3663637F00"},
    };
    for (auto [code, hex] : glyphs) EXPECT_EQ(GlyphHex(code), hex) << "code " << code;
}

}  // namespace
