// The font table and text drawing.
#include <gtest/gtest.h>

#include <string>

#include "screen/screen.hpp"
#include "support/screen_fixture.hpp"

namespace {

std::string GlyphHex(int code) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 8; ++i) {
        std::uint8_t b = screen::Font8x8[8 * code + i];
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

TEST_F(ScreenTest, DrawCharMapsBitZeroToTheLeftColumn) {
    // 'A' row 0 is 1C: columns 2-4 set.
    screen::DrawChar(10, 20, 15, 0, 'A');
    for (int j = 0; j < 8; ++j) EXPECT_EQ(Pixel(10 + j, 20), (j >= 2 && j <= 4) ? 15 : 0) << j;
    // Row 7 is empty, so a transparent background leaves it alone.
    for (int j = 0; j < 8; ++j) EXPECT_EQ(Pixel(10 + j, 27), 0);
}

TEST_F(ScreenTest, BackgroundZeroIsTransparentAndOtherBackgroundsAreOpaque) {
    screen::FillBox(0, 0, 319, 199, 6);
    screen::DrawChar(0, 0, 15, 0, ' ');
    screen::DrawChar(8, 0, 15, 0, 0);
    EXPECT_EQ(CountPixels(6), 64000);
    screen::DrawChar(16, 0, 15, 2, ' ');
    EXPECT_EQ(CountPixels(2), 64);
    // A foreground of colour 0 is drawn like any other.
    screen::DrawChar(24, 0, 0, 0, 'A');
    EXPECT_EQ(Pixel(26, 0), 0);
    EXPECT_EQ(Pixel(25, 0), 6);
}

TEST_F(ScreenTest, CodesAbove127DrawNothingWhateverTheBackground) {
    screen::DrawChar(0, 0, 15, 2, 128);
    screen::DrawChar(0, 0, 15, 2, 255);
    EXPECT_EQ(CountPixels(0), 64000);
    // In a text the cell stays untouched and the next character keeps its place.
    screen::DrawText(0, 10, 15, 2, std::string("ab\x80" "c"));
    EXPECT_EQ(Pixel(16, 10), 0);
    EXPECT_EQ(Pixel(23, 17), 0);
    EXPECT_EQ(Pixel(24, 10), 2);  // 'c' drawn at x + 24
}

TEST_F(ScreenTest, TextIsCutPixelByPixelAtTheClip) {
    screen::DrawChar(-4, 0, 15, 2, ' ');  // only columns 4-7 land, at x 0-3
    EXPECT_EQ(CountPixels(2), 32);
    EXPECT_EQ(Pixel(3, 7), 2);
    EXPECT_EQ(Pixel(4, 0), 0);

    screen::SetClip(100, 100, 103, 101);
    screen::DrawChar(98, 98, 15, 3, ' ');
    EXPECT_EQ(CountPixels(3), 4 * 2);

    screen::SetClip(0, 0, 319, 199);
    screen::DrawText(0, 50, 15, 4, std::string(255, ' '));  // 2,040 pixels wide: the rest is cut
    EXPECT_EQ(CountPixels(4), 320 * 8);
    screen::DrawText(0, 60, 15, 5, "");
    EXPECT_EQ(CountPixels(5), 0);
}

TEST_F(ScreenTest, TitleCoversItsThirteenCellsAndOnlyTheSetBits) {
    screen::DrawText(108, 96, 15, 0, "JEU DE LA VIE");
    int set = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (Pixel(x, y) != 15) continue;
            ASSERT_TRUE(x >= 108 && x <= 211 && y >= 96 && y <= 103) << x << "," << y;
            ++set;
        }
    }
    int expected = 0;
    for (char c : std::string("JEU DE LA VIE"))
        for (int i = 0; i < 8; ++i) expected += __builtin_popcount(screen::Font8x8[8 * c + i]);
    EXPECT_EQ(set, expected);
}

}  // namespace
