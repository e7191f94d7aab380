// Clip rectangle, save slot, pixels and boxes.
#include <gtest/gtest.h>

#include <tuple>

#include "screen/screen.hpp"
#include "support/screen_fixture.hpp"

using screen::ClipRect;

namespace {

// Two opposite corners as passed to SetClip, then the edges expected in ClipRect. The orders
// differ: corners go x, y, x, y, while the edges go by axis, minimum before maximum.
struct ClipCase {
    std::int16_t x1, y1, x2, y2;
    std::int16_t xMin, xMax, yMin, yMax;
};

TEST(SetClip, NormalisesAndClampsOnlyTheEdgesFacingTheScreen) {
    // The corners are sorted first; then a minimum below 0 is raised to 0 and a maximum beyond 319
    // or 199 is lowered to it. Nothing else is clamped, so x 330 to 400 becomes 330 to 319, and a
    // minimum above its maximum is how an empty clip looks.
    const ClipCase cases[] = {
        {319, 199, 0, 0, 0, 319, 0, 199},
        {-20, -5, 400, 250, 0, 319, 0, 199},
        {330, 10, 400, 20, 330, 319, 10, 20},   // both beyond the right edge: empty
        {-30, 10, -20, 20, 0, -20, 10, 20},     // both beyond the left edge: empty
        {5, 300, 7, 210, 5, 7, 210, 199},
        {10, 20, 10, 20, 10, 10, 20, 20},
    };
    for (const ClipCase& c : cases) {
        screen::SetClip(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(std::tie(ClipRect.XMin, ClipRect.XMax, ClipRect.YMin, ClipRect.YMax),
                  std::tie(c.xMin, c.xMax, c.yMin, c.yMax))
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    std::int16_t a, b, c, d;
    screen::SetClip(330, 10, 400, 20);
    // GetClip hands out an empty clip as stored, in corner order: both minimums, then both
    // maximums.
    screen::GetClip(a, b, c, d);
    EXPECT_EQ(std::make_tuple(a, b, c, d), std::make_tuple(330, 10, 319, 20));
}

TEST_F(ScreenTest, SaveSlotIsSingleAndRestoreRenormalises) {
    // Before any save the slot is all zero: the clip becomes the single pixel (0, 0).
    screen::RestoreClip();
    EXPECT_EQ(std::tie(ClipRect.XMin, ClipRect.XMax, ClipRect.YMin, ClipRect.YMax), std::make_tuple(0, 0, 0, 0));

    screen::SetClip(60, 60, 260, 140);
    // Saving does two things: it stores the current clip in the slot and then opens the clip to
    // the whole screen.
    screen::SaveClipFull();
    EXPECT_EQ(std::tie(ClipRect.XMin, ClipRect.XMax, ClipRect.YMin, ClipRect.YMax), std::make_tuple(0, 319, 0, 199));
    screen::SaveClipFull();  // overwrites the frame with the whole screen
    screen::RestoreClip();
    EXPECT_EQ(std::tie(ClipRect.XMin, ClipRect.XMax, ClipRect.YMin, ClipRect.YMax), std::make_tuple(0, 319, 0, 199));

    screen::SetClip(60, 60, 260, 140);
    screen::SaveClipFull();
    screen::RestoreClip();
    screen::RestoreClip();  // the slot does not change, so this repeats
    EXPECT_EQ(std::tie(ClipRect.XMin, ClipRect.XMax, ClipRect.YMin, ClipRect.YMax), std::make_tuple(60, 260, 60, 140));

    // A saved empty clip comes back normalised.
    screen::SetClip(330, 10, 400, 20);
    screen::SaveClipFull();
    // Restoring sorts and clamps again: the saved 330 and 319 become 319 to 330, then 319 to 319.
    // The empty clip thus comes back as a column one pixel wide.
    screen::RestoreClip();
    EXPECT_EQ(ClipRect.XMin, 319);
    EXPECT_EQ(ClipRect.XMax, 319);
}

TEST_F(ScreenTest, PutPixelDrawsOnTheClipEdgesAndNotOneBeyond) {
    screen::SetClip(10, 20, 30, 40);
    // Both clip edges are inclusive; each has one point on it and one a single pixel beyond.
    const std::tuple<int, int, bool> points[] = {
        {10, 25, true}, {30, 25, true}, {15, 20, true}, {15, 40, true},
        {9, 25, false}, {31, 25, false}, {15, 19, false}, {15, 41, false},
    };
    for (auto [x, y, drawn] : points) {
        screen::PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 9);
        EXPECT_EQ(Pixel(x, y), drawn ? 9 : 0) << x << "," << y;
    }
    EXPECT_EQ(CountPixels(9), 4);
    screen::PutPixel(-1, -1, 9);  // off the screen: nothing, and no stray write
    EXPECT_EQ(CountPixels(9), 4);
}

TEST_F(ScreenTest, GetPixelIgnoresTheClipAndReadsNothingOffScreen) {
    Pixel(5, 5) = 42;
    screen::SetClip(100, 100, 110, 110);
    EXPECT_EQ(screen::GetPixel(5, 5), 42);
    Pixel(0, 0) = 7;
    Pixel(319, 0) = 7;
    // One place beyond each of the four edges. The answer 0 is also a valid colour, so a caller
    // cannot tell the two apart.
    for (auto [x, y] : {std::pair{-1, 0}, {320, 0}, {0, -1}, {0, 200}}) {
        EXPECT_EQ(screen::GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)), 0);
    }
}

TEST_F(ScreenTest, FillBoxTakesCornersInEitherOrderAndCutsToTheClip) {
    // Both corners belong to the box: x 5 to 10 and y 8 to 20, which is 6 * 13 pixels.
    screen::FillBox(10, 20, 5, 8, 3);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, y), (x >= 5 && x <= 10 && y >= 8 && y <= 20) ? 3 : 0);

    // Sorted and cut to the screen, this leaves x 300 to 319 and y 180 to 199.
    screen::FillBox(400, 250, 300, 180, 4);
    EXPECT_EQ(CountPixels(4), 20 * 20);
    EXPECT_EQ(Pixel(300, 180), 4);
    EXPECT_EQ(Pixel(319, 199), 4);

    // Equal corners still give one pixel, as the corners are inclusive.
    screen::FillBox(0, 0, 0, 0, 5);
    EXPECT_EQ(CountPixels(5), 1);

    screen::SetClip(50, 50, 60, 60);
    screen::FillBox(0, 0, 319, 199, 8);
    EXPECT_EQ(CountPixels(8), 11 * 11);
    screen::FillBox(100, 100, 200, 150, 9);  // wholly outside the clip
    screen::SetClip(330, 0, 400, 10);        // empty clip
    screen::FillBox(0, 0, 319, 199, 9);
    EXPECT_EQ(CountPixels(9), 0);
}

TEST_F(ScreenTest, ClearScreenClearsOnlyInsideTheClip) {
    screen::FillBox(0, 0, 319, 199, 6);
    // Rows 190 to 199 lie outside the clip, so their 320 * 10 pixels must keep colour 6.
    screen::SetClip(0, 0, 319, 189);
    screen::ClearScreen();
    EXPECT_EQ(CountPixels(6), 320 * 10);
    EXPECT_EQ(Pixel(0, 190), 6);
    EXPECT_EQ(Pixel(319, 189), 0);
}

}  // namespace
