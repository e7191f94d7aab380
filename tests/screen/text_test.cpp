// Text drawing in the 8 x 8 font: DrawChar and DrawText, and BlitText against DrawText,
// the same screen bytes for random texts, places, clips and colours, the run command's
// labels among them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "screen/screen.hpp"
#include "support/screen_fixture.hpp"

namespace {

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

// Draws `text` both ways on copies of one random screen; the first differing pixel, or "".
std::string Agree(std::mt19937& rng, std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background,
                  const std::string& text) {
    for (std::size_t i = 0; i < platform::kScreenBytes; ++i) screen::ScreenBase[i] = static_cast<std::uint8_t>(rng());
    const std::vector<std::uint8_t> before = ScreenSnapshot();
    screen::DrawText(x, y, colour, background, text);
    const std::vector<std::uint8_t> drawn = ScreenSnapshot();
    std::memcpy(screen::ScreenBase, before.data(), before.size());
    screen::BlitText(x, y, colour, background, text);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] != screen::ScreenBase[i]) {
            return "pixel (" + std::to_string(i % 320) + ", " + std::to_string(i / 320) + "): DrawText " +
                   std::to_string(drawn[i]) + ", BlitText " + std::to_string(screen::ScreenBase[i]);
        }
    }
    return "";
}

TEST_F(ScreenTest, BlitTextDrawsTheRunLabelsAsDrawTextDoes) {
    std::mt19937 rng(3);
    for (const char* label : {"etape0     ", "etape1234  ", "etape32767 ", "etape-32768", "etape0", "etape-1"}) {
        screen::SaveClipFull();
        EXPECT_EQ(Agree(rng, 230, 190, 15, 2, label), "") << label;
        screen::RestoreClip();
    }
}

TEST_F(ScreenTest, BlitTextMatchesDrawTextForAnyTextPlaceClipAndColours) {
    std::mt19937 rng(19);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 0; n < 3000; ++n) {
        switch (n % 3) {
            case 0:
                screen::SetClip(0, 0, 319, 199);
                break;
            case 1:
                screen::SetClip(static_cast<std::int16_t>(pick(-20, 340)), static_cast<std::int16_t>(pick(-20, 220)),
                                static_cast<std::int16_t>(pick(-20, 340)), static_cast<std::int16_t>(pick(-20, 220)));
                break;
            default:  // an empty clip: both corners beyond one edge
                screen::SetClip(-5, 10, -1, 20);
                break;
        }
        std::string text(static_cast<std::size_t>(pick(0, n % 50 == 0 ? 300 : 20)), ' ');
        for (char& c : text) c = static_cast<char>(pick(0, 255));
        // Places near the screen, and some where 8 * k wraps round 16 bits.
        const auto x = static_cast<std::int16_t>(n % 10 == 0 ? pick(-32768, 32767) : pick(-40, 330));
        const auto y = static_cast<std::int16_t>(n % 10 == 1 ? pick(32760, 32767) : pick(-10, 205));
        const auto colour = static_cast<std::uint8_t>(pick(0, 255));
        const auto background = static_cast<std::uint8_t>(pick(0, 3) == 0 ? 0 : pick(0, 255));
        ASSERT_EQ(Agree(rng, x, y, colour, background, text), "")
            << "case " << n << " at (" << x << ", " << y << "), " << text.size() << " characters";
    }
}

}  // namespace
