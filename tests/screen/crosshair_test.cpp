// The crosshair's nine points and its save-under.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "screen/screen.hpp"
#include "support/screen_fixture.hpp"

namespace {

// A patterned screen shows whether what comes back is what was there.
void Pattern() {
    // The cast keeps the low eight bits, so neighbours in a row differ by 7 and neighbours in a
    // column by 192 (320 * 7 mod 256). A saved byte put back one place off would therefore show.
    for (std::size_t i = 0; i < platform::kScreenBytes; ++i) screen::ScreenBase[i] = static_cast<std::uint8_t>(i * 7 + 3);
}

class CrosshairTest : public ScreenTest {};

TEST_F(CrosshairTest, DrawsNinePointsWithAGapAroundTheCentre) {
    screen::DrawPointer(100, 50, 15);
    const std::array<std::pair<int, int>, 5> inner = {{{0, 0}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}}};
    const std::array<std::pair<int, int>, 4> outer = {{{3, 0}, {-3, 0}, {0, 3}, {0, -3}}};
    for (auto [dx, dy] : inner) EXPECT_EQ(Pixel(100 + dx, 50 + dy), 15);
    for (auto [dx, dy] : outer) EXPECT_EQ(Pixel(100 + dx, 50 + dy), 255);
    // The total catches stray points that the two loops do not look at.
    EXPECT_EQ(CountPixels(15) + CountPixels(255), 9);
    EXPECT_EQ(Pixel(101, 50), 0);
}

TEST_F(CrosshairTest, SamePositionDoesNothingAndHidingRestoresExactly) {
    Pattern();
    const auto before = ScreenSnapshot();
    screen::DrawPointer(100, 50, 15);
    const auto drawn = ScreenSnapshot();
    screen::DrawPointer(100, 50, 4);  // other colour, same place: nothing
    EXPECT_EQ(ScreenSnapshot(), drawn);
    // On row 50 the old crosshair covers x 97, 98, 100, 102 and 103, the new one 98, 99, 101, 103
    // and 104. The old points must be put back before the new ones are saved, or crosshair colours
    // at 98 and 103 would be kept as background.
    screen::DrawPointer(101, 50, 15);  // one pixel right: shares two points
    screen::DrawPointer(102, 51, 15);
    screen::HidePointer();
    EXPECT_EQ(ScreenSnapshot(), before);
    screen::HidePointer();
    EXPECT_EQ(ScreenSnapshot(), before);
}

TEST_F(CrosshairTest, AtTheCornersOffScreenPointsAreSkipped) {
    Pattern();
    const auto before = ScreenSnapshot();
    // Five points remain here: the centre, two to the right and two below.
    screen::DrawPointer(0, 0, 15);
    EXPECT_EQ(Pixel(0, 0), 15);
    EXPECT_EQ(Pixel(3, 0), 255);
    EXPECT_EQ(Pixel(0, 3), 255);
    screen::DrawPointer(319, 199, 15);
    EXPECT_EQ(Pixel(317, 199), 15);
    EXPECT_EQ(Pixel(319, 196), 255);
    screen::HidePointer();
    EXPECT_EQ(ScreenSnapshot(), before);
}

TEST_F(CrosshairTest, PointsOutsideTheClipAreNeitherDrawnNorRestored) {
    screen::SetClip(0, 0, 100, 199);
    // With the right clip edge at 100, the points at x 102 and 103 fall away.
    screen::DrawPointer(100, 50, 15);
    EXPECT_EQ(Pixel(100, 50), 15);
    EXPECT_EQ(Pixel(102, 50), 0);
    Pixel(102, 50) = 9;  // changed outside the clip meanwhile
    screen::HidePointer();
    EXPECT_EQ(Pixel(102, 50), 9);
    EXPECT_EQ(Pixel(100, 50), 0);
}

}  // namespace
