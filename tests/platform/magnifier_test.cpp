// The magnifier's view: which screen pixel an output point lands on at each zoom and
// edge, zooming around the pointer, following it to the edges, and going back to 1x.
#include "platform/magnifier.hpp"

#include <gtest/gtest.h>

namespace platform::magnifier {

// Found by argument-dependent lookup, so in the view's own namespace.
std::ostream& operator<<(std::ostream& out, View v) { return out << v.zoom << "x@" << v.x << "," << v.y; }

namespace {

constexpr Rect kPicture{0, 0, 960, 720};        // the default window, 3 x 3.6 pixels a screen pixel
constexpr Rect kLetterboxed{160, 0, 960, 720};  // a 1280 x 720 output

struct MapCase {
    View view;
    Rect picture;
    Point point;
    // In driver coordinates x counts two for each screen pixel and y one: screen pixel 139, 74 is
    // 278, 74.
    DriverPoint expected;
};

TEST(Magnifier, MapsAnOutputPointToTheScreenPixelUnderItAtEachZoomAndEdge) {
    // At 8x from {100, 50}, the point 121, 87.4 lies 121 / 24 = 5.04 pixels across and 87.4 / 28.8
    // = 3.03 down. Fractions are dropped, giving pixel 105, 53 and so driver point 210, 53. Points
    // outside the picture are held to its nearest edge in each direction separately: on the left
    // bar x becomes 0 while y still follows the point.
    const MapCase cases[] = {
        {{8, 100, 50}, kPicture, {0.5, 0.5}, {200, 50}},         // the view's top left pixel
        {{8, 100, 50}, kPicture, {959.5, 719.5}, {278, 74}},     // its bottom right: 40 x 25 pixels shown
        {{8, 100, 50}, kPicture, {121, 87.4}, {210, 53}},        // 24 x 28.8 output pixels a screen pixel
        {{8, 100, 50}, kPicture, {119.9, 86.3}, {208, 52}},      // just before that pixel
        {{8, 100, 50}, kPicture, {1200, 800}, {278, 74}},        // beyond the picture: its edge
        {{8, 100, 50}, kPicture, {-10, -10}, {200, 50}},
        {{2, 0, 0}, kLetterboxed, {160.5, 0.5}, {0, 0}},
        {{2, 0, 0}, kLetterboxed, {1119.5, 719.5}, {318, 99}},
        {{2, 0, 0}, kLetterboxed, {100, 360}, {0, 50}},          // on the bar beside the picture
        {{4, 240, 150}, kPicture, {959.5, 719.5}, {638, 199}},   // the screen's bottom right corner
        {{4, 240, 150}, kPicture, {0.5, 0.5}, {480, 150}},
        {{1, 0, 0}, kPicture, {479.5, 359.5}, {318, 99}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << " at " << c.point.x << "," << c.point.y);
        DriverPoint p = ToDriver(c.view, c.point, c.picture);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

// Compares two routes for the same window point: WindowPointToDriver directly, and OutputPoint
// followed by ToDriver with the whole view. Any difference would make a click land elsewhere when
// the magnifier is at 1x.
TEST(Magnifier, AtOneTimesMapsExactlyAsTheWindowDoesToday) {
    // Each pair is a window size and its output size. They differ on high DPI, where the output
    // has twice the pixels each way. The odd shapes leave bars or uneven pixel sizes.
    const Size sizes[][2] = {
        {{960, 720}, {960, 720}}, {{1280, 720}, {1280, 720}}, {{960, 720}, {1920, 1440}},  // high DPI
        {{641, 480}, {641, 480}}, {{333, 777}, {666, 1554}},  {{160, 120}, {160, 120}},
    };
    for (const auto& size : sizes) {
        const Size window = size[0];
        const Size output = size[1];
        // Starts and ends 20 points outside the window, so the holding to the edges is compared
        // too.
        for (int x = -20; x < window.width + 20; x += 3) {
            for (int y = -20; y < window.height + 20; y += 7) {
                DriverPoint expected = WindowPointToDriver(x, y, window, output);
                DriverPoint got = ToDriver(Whole(), OutputPoint(x, y, window, output), PictureRect(output));
                ASSERT_EQ(got.x, expected.x) << window.width << "x" << window.height << " at " << x << "," << y;
                ASSERT_EQ(got.y, expected.y) << window.width << "x" << window.height << " at " << x << "," << y;
            }
        }
    }
}

struct StepCase {
    const char* what;
    View from;
    // Levels to move, positive for in and negative for out.
    int steps;
    Point point;
    View expected;
};

// The screen pixel under the point is found first, then the new corner is set so that this pixel
// stays there. From 1x at 480.5, 360.5 the pixel is 160, 100; at 2x a pixel is 6 x 7.2 output
// pixels, so the point is 80, 50 into the view and the corner becomes 80, 50. The corner is then
// kept on the screen: going out from {8, 280, 175} would keep 280, 175, but a 4x view shows 80 x
// 50 pixels and can start no further than 240, 150.
TEST(Magnifier, StepsThroughTheLevelsAroundThePoint) {
    const StepCase cases[] = {
        {"in at the centre", {1, 0, 0}, 1, {480.5, 360.5}, {2, 80, 50}},
        {"three in at the centre", {1, 0, 0}, 3, {480.5, 360.5}, {8, 140, 88}},
        {"in at the top left", {1, 0, 0}, 2, {0.5, 0.5}, {4, 0, 0}},
        {"in at the bottom right", {1, 0, 0}, 1, {959.5, 719.5}, {2, 160, 100}},
        {"out at the centre", {8, 140, 88}, -1, {480.5, 360.5}, {4, 120, 75}},
        {"all the way out", {8, 140, 88}, -3, {480.5, 360.5}, {1, 0, 0}},
        {"no further in than 8x", {8, 140, 88}, 1, {10, 10}, {8, 140, 88}},
        {"no further out than 1x", {1, 0, 0}, -1, {10, 10}, {1, 0, 0}},
        {"out near an edge stays on the screen", {8, 280, 175}, -1, {0.5, 0.5}, {4, 240, 150}},
        {"past the levels stops at the last", {2, 10, 10}, 9, {0.5, 0.5}, {8, 10, 10}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Step(c.from, c.steps, c.point, kPicture), c.expected) << Step(c.from, c.steps, c.point, kPicture);
    }
}

// This can hold exactly only when zooming in, because the smaller view always fits inside the one
// before. Zooming out may have to shift the view to stay on the screen, which moves the pixel.
TEST(Magnifier, ZoomingInKeepsThePixelUnderThePointUnderIt) {
    // The last picture is 427 wide for 320 screen pixels, so its pixels have a fractional width
    // and rounding errors would show.
    for (Rect picture : {kPicture, kLetterboxed, Rect{3, 0, 427, 320}}) {
        // Nothing starts at 8x: there is no further level, and the doubling expected below would
        // fail.
        for (View from : {View{1, 0, 0}, View{2, 37, 81}, View{2, 160, 100}, View{4, 13, 0}, View{4, 240, 150}}) {
            for (double x = picture.x - 5; x < picture.x + picture.width + 5; x += 9.7) {
                for (double y = picture.y - 5; y < picture.y + picture.height + 5; y += 6.3) {
                    View to = Step(from, 1, Point{x, y}, picture);
                    DriverPoint before = ToDriver(from, Point{x, y}, picture);
                    DriverPoint after = ToDriver(to, Point{x, y}, picture);
                    ASSERT_EQ(to.zoom, from.zoom * 2);
                    ASSERT_EQ(after.x, before.x) << from << " at " << x << "," << y;
                    ASSERT_EQ(after.y, before.y) << from << " at " << x << "," << y;
                }
            }
        }
    }
}

struct FollowCase {
    const char* what;
    View view;
    // The pointer's previous and new positions in output pixels. The end point decides whether a
    // band is reached.
    Point from, to;
    View expected;
};

// The view moves only when the pointer ends in a band and moves towards that edge. At 8x a screen
// pixel is 24 output pixels wide, so going from 850 to 898 moves the view by 48 / 24 = 2. A move
// that starts outside the band counts in full, as does one that ends beyond the picture: 950 to
// 1100 gives 6.
TEST(Magnifier, FollowsThePointerTowardsAnEdge) {
    // The bands are 120 output pixels wide at the sides and 90 high at the top and bottom.
    const FollowCase cases[] = {
        {"inside, no band", {8, 100, 50}, {480, 360}, {600, 360}, {8, 100, 50}},
        {"right band, rightwards", {8, 100, 50}, {850, 360}, {898, 360}, {8, 102, 50}},
        {"right band, leftwards", {8, 100, 50}, {898, 360}, {850, 360}, {8, 100, 50}},
        {"left band, leftwards", {8, 100, 50}, {100, 360}, {52, 360}, {8, 98, 50}},
        {"bottom band, down", {8, 100, 50}, {480, 650}, {480, 700}, {8, 100, 52}},
        {"top band, up", {8, 100, 50}, {480, 80}, {480, 20}, {8, 100, 48}},
        {"beyond the picture", {8, 100, 50}, {950, 360}, {1100, 360}, {8, 106, 50}},
        {"into the band from inside", {8, 100, 50}, {800, 360}, {860, 360}, {8, 102, 50}},
        {"at the screen's edge", {8, 280, 50}, {850, 360}, {898, 360}, {8, 280, 50}},
        {"diagonally into a corner", {4, 10, 10}, {900, 660}, {948, 700}, {4, 14, 13}},
        {"not at 1x", {1, 0, 0}, {850, 360}, {958, 360}, {1, 0, 0}},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.what);
        View got = Follow(c.view, c.from, c.to, kPicture);
        EXPECT_EQ(got, c.expected) << got;
    }
}

TEST(Magnifier, ShowsTheViewsRectangleWithSharpFactors) {
    EXPECT_EQ(Source(View{8, 100, 50}).width, 40);
    EXPECT_EQ(Source(View{8, 100, 50}).height, 25);
    EXPECT_EQ(Source(View{2, 3, 4}).x, 3);
    EXPECT_EQ(Source(View{2, 3, 4}).y, 4);
    for (Rect destination : {kPicture, Rect{0, 0, 427, 320}, Rect{0, 0, 1920, 1440}, Rect{0, 0, 100, 75}}) {
        // At 1x the factors must equal those of the platform's own function, so the unmagnified
        // picture is scaled as without a magnifier.
        Size whole = PrescaleFactors(Whole(), destination);
        Size expected = platform::PrescaleFactors(destination);
        EXPECT_EQ(whole.width, expected.width);
        EXPECT_EQ(whole.height, expected.height);
        for (int zoom : kLevels) {
            Size factors = PrescaleFactors(View{zoom, 0, 0}, destination);
            Rect source = Source(View{zoom, 0, 0});
            // Enlarged at least to the destination, so the smooth scale only shrinks.
            EXPECT_GE(factors.width * source.width, destination.width) << zoom;
            EXPECT_GE(factors.height * source.height, destination.height) << zoom;
            // The factor is also the smallest that reaches the destination. For 427 across at 8x,
            // 11 x 40 = 440 is enough and 10 x 40 = 400 is not.
            EXPECT_LT((factors.width - 1) * source.width, destination.width) << zoom;
        }
    }
}

TEST(Magnifier, KeepsTheCurrentViewOnTheScreenAndGoesBackToWhole) {
    // The current view is shared state, so this needs every earlier test in the process to have
    // left it whole; the test itself puts it back at the end.
    EXPECT_EQ(Current(), Whole());
    SetCurrent(View{4, 300, -5});
    // At 4x the view shows 80 x 50 pixels, so x is held to 320 - 80 = 240 and y to 0. The extra
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(Current(), (View{4, 240, 0}));
    SetCurrent(View{3, 0, 0});  // not a level: the next one up
    EXPECT_EQ(Current().zoom, 4);
    EXPECT_EQ(Label(Current()), "zoom 4x");
    SetCurrent(Whole());
    EXPECT_EQ(Current(), Whole());
    EXPECT_EQ(Label(Current()), "zoom 1x");
}

}  // namespace
}  // namespace platform::magnifier
