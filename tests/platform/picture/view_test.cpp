// The picture's place in its output and the magnifier's view over it: which screen pixel
// an output point lands on at each zoom and edge, zooming around the pointer, following
// it to the edges, and going back to 1x.
#include "platform/picture/view.hpp"


#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace platform::picture::view {
// --- The picture's place in the window and the way back from a window point to the driver.
namespace {

// Hand-worked tables and sweeps over many sizes pin down the arithmetic between a 320 x 200
// screen, the 4:3 rectangle it fills in an output, and driver coordinates, whose x counts two per
// screen column. PictureRect supplies the rectangle for several mapping tests, and at 1x ToDriver
// is held to the answers of WindowPointToDriver. The magnifier tests pass views in and compare the
// views that come back. The last test is different: it changes the current view kept between
// calls, so it has to put it back to 1x.
struct RectCase {
    Size output;
    Rect expected;
};

// The height is tried first and the width decides only when 4:3 of the height is too wide. For 100
// x 76 the height would need 101.33 columns, so the width gives 100 x 75. An output with a zero or
// negative side gives an all-zero rectangle, with no offset left over from the other side.
TEST(PictureRect, FillsOneDirectionAndCentresInTheOther) {
    const RectCase cases[] = {
        {{960, 720}, {0, 0, 960, 720}},      // exactly 4:3
        {{1280, 720}, {160, 0, 960, 720}},   // wider: bars left and right
        {{960, 1000}, {0, 140, 960, 720}},   // taller: bars above and below
        {{1920, 1080}, {240, 0, 1440, 1080}},
        {{641, 480}, {0, 0, 640, 480}},      // one spare column goes to the right
        {{1001, 750}, {0, 0, 1000, 750}},    // 1000.33 rounds down
        {{100, 76}, {0, 0, 100, 75}},        // 4:3 of the height would not fit: width decides
        {{5, 3}, {0, 0, 4, 3}},
        {{0, 0}, {0, 0, 0, 0}},
        {{-3, 200}, {0, 0, 0, 0}},
    };
    for (const RectCase& c : cases) {
        Rect r = PictureRect(c.output);
        SCOPED_TRACE(testing::Message() << c.output.width << "x" << c.output.height);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

// Steps of 7 and 11 share no factor with 4 and 3, so the sweep meets every remainder that taking
// 3/4 of a width or 4/3 of a height can leave.
TEST(PictureRect, StaysInsideAndKeepsTheShapeForEverySize) {
    for (int width = 1; width <= 700; width += 7) {
        for (int height = 1; height <= 700; height += 11) {
            Rect r = PictureRect(Size{width, height});
            SCOPED_TRACE(testing::Message() << width << "x" << height);
            ASSERT_GE(r.x, 0);
            ASSERT_GE(r.y, 0);
            ASSERT_LE(r.x + r.width, width);
            ASSERT_LE(r.y + r.height, height);
            ASSERT_TRUE(r.width == width || r.height == height);
            // The bars may differ by one pixel, because an odd spare pixel cannot be halved: 641 x
            // 480 leaves 1 column, x is 0 and the column falls on the right.
            ASSERT_LE(std::abs((width - r.width) - 2 * r.x), 1);
            ASSERT_LE(std::abs((height - r.height) - 2 * r.y), 1);
            // 4:3 to within the rounding of one side.
            ASSERT_LE(std::abs(r.width * 3 - r.height * 4), 3);
        }
    }
}

TEST(InitialWindowSize, LargestWholeMultipleThatLeavesRoom) {
    struct Case {
        Size desktop;
        Size expected;
    };
    // Sizes are multiples of 320 x 240 that fit after 32 columns and 48 rows are kept free. 1366 x
    // 768 just takes 3x, since 768 - 48 = 720. 1280 x 1024 does not take 4x: 960 rows would fit in
    // 976, but 1280 columns exceed 1248.
    const Case cases[] = {
        {{1920, 1080}, {1280, 960}},
        {{1920, 1040}, {1280, 960}},
        {{1280, 1024}, {960, 720}},
        {{1366, 768}, {960, 720}},
        {{800, 600}, {640, 480}},
        {{3840, 2160}, {2560, 1920}},
        {{400, 300}, {320, 240}},
    };
    for (const Case& c : cases) {
        Size s = InitialWindowSize(c.desktop);
        EXPECT_EQ(s.width, c.expected.width) << c.desktop.width << "x" << c.desktop.height;
        EXPECT_EQ(s.height, c.expected.height) << c.desktop.width << "x" << c.desktop.height;
    }
}

// Here 268 x 152 is left after the margins, less than one 320 x 240 picture, so the size can't be
// a whole multiple. It must still be positive and 4:3, with the height rounded down.
TEST(InitialWindowSize, TinyDesktopGetsASmaller4By3Window) {
    Size s = InitialWindowSize(Size{300, 200});
    EXPECT_LT(s.width, 300 - 32 + 1);
    EXPECT_LT(s.height, 200 - 48 + 1);
    EXPECT_GT(s.width, 0);
    EXPECT_EQ(s.height, s.width * 3 / 4);
}

// The factors are whole numbers, taken separately for each direction because screen pixels aren't
// square in a 4:3 picture. Each is the quotient rounded up: 720 / 200 = 3.6 gives 4, so 800 rows
// are shrunk to 720.
TEST(PrescaleFactors, EnlargementCoversTheDestinationAndShrinksByLessThanHalf) {
    // The sweep starts at 320 because a factor can't go below 1. A destination 160 wide would
    // still get 320 columns, and the test for shrinking by less than half would fail.
    for (int width = 320; width <= 4000; width += 13) {
        Rect destination{0, 0, width, width * 3 / 4};
        Size k = PrescaleFactors(destination);
        SCOPED_TRACE(width);
        ASSERT_GE(320 * k.width, destination.width);
        ASSERT_GE(200 * k.height, destination.height);
        ASSERT_GT(2 * destination.width, 320 * k.width);
        ASSERT_GT(2 * destination.height, 200 * k.height);
    }
    Size exact = PrescaleFactors(Rect{0, 0, 960, 720});
    EXPECT_EQ(exact.width, 3);
    EXPECT_EQ(exact.height, 4);
    // An empty destination still gives factors of 1, so an enlarged image sized from them never
    // has a zero side.
    Size tiny = PrescaleFactors(Rect{0, 0, 0, 0});
    EXPECT_EQ(tiny.width, 1);
    EXPECT_EQ(tiny.height, 1);
}

// Window layouts the mapping must invert: plain, letterboxed both ways, odd sizes, and
// high-DPI outputs with more pixels than window coordinates.
struct Layout {
    Size window;
    Size output;
};
const Layout kLayouts[] = {
    {{960, 720}, {960, 720}},   {{320, 240}, {320, 240}},   {{1280, 720}, {1280, 720}},
    {{700, 900}, {700, 900}},   {{1001, 751}, {1001, 751}}, {{480, 360}, {960, 720}},
    {{640, 360}, {1280, 720}},  {{1024, 768}, {2048, 1536}},
};

// Goes forward in floating point from a screen pixel's centre to the window pixel containing it,
// then asks the function for the way back. The expected x is twice the column, so only even values
// from 0 to 638 occur.
TEST(WindowPointToDriver, CentreOfEveryScreenPixelMapsBackToItsColumnAndRow) {
    for (const Layout& layout : kLayouts) {
        Rect picture = PictureRect(layout.output);
        for (int row = 0; row < 200; ++row) {
            for (int column = 0; column < 320; ++column) {
                double outputX = picture.x + (column + 0.5) * picture.width / 320;
                double outputY = picture.y + (row + 0.5) * picture.height / 200;
                // The point is scaled from output to window units before rounding down, as a
                // window reports whole coordinates. In the 320 x 240 layout row 1 has its centre
                // at 1.8 and lands on window y 1. The top edge of that pixel is still row 0 (1 /
                // 1.2 = 0.83), but its centre is row 1 (1.5 / 1.2 = 1.25).
                int windowX = static_cast<int>(std::floor(outputX * layout.window.width / layout.output.width));
                int windowY = static_cast<int>(std::floor(outputY * layout.window.height / layout.output.height));
                DriverPoint p = WindowPointToDriver(windowX, windowY, layout.window, layout.output);
                ASSERT_EQ(p.x, 2 * column) << layout.window.width << "x" << layout.window.height << " row " << row;
                ASSERT_EQ(p.y, row) << layout.window.width << "x" << layout.window.height << " column " << column;
            }
        }
    }
}

TEST(WindowPointToDriver, LetterboxAndOutsideClampToThePictureEdges) {
    struct Case {
        int x, y;
        int expectedX, expectedY;
    };
    // 1280 x 720 window: the picture is x 160-1119, bars to the left and right.
    const Size wide{1280, 720};
    // One screen pixel covers 3 x 3.6 window pixels here. For 163, 4 the column is 3.5 / 3, so 1
    // and driver x 2, and the row is 4.5 / 3.6, so 1. Points on a bar keep their other coordinate:
    // 100, 360 still gives row 100.
    const Case wideCases[] = {
        {0, 0, 0, 0},          {100, 360, 0, 100},    {159, 719, 0, 199},  {160, 0, 0, 0},
        {1119, 719, 638, 199}, {1120, 10, 638, 2},    {1279, 360, 638, 100}, {-40, -40, 0, 0},
        {5000, 5000, 638, 199}, {640, 360, 320, 100}, {163, 4, 2, 1},
    };
    for (const Case& c : wideCases) {
        DriverPoint p = WindowPointToDriver(c.x, c.y, wide, wide);
        EXPECT_EQ(p.x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.expectedY) << c.x << "," << c.y;
    }
    // 960 x 1000 window: the picture is y 140-859, bars above and below.
    const Size tall{960, 1000};
    const Case tallCases[] = {
        {480, 0, 320, 0}, {480, 139, 320, 0}, {480, 140, 320, 0}, {959, 859, 638, 199},
        {959, 860, 638, 199}, {0, 999, 0, 199}, {480, -1000, 320, 0},
    };
    for (const Case& c : tallCases) {
        DriverPoint p = WindowPointToDriver(c.x, c.y, tall, tall);
        EXPECT_EQ(p.x, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.expectedY) << c.x << "," << c.y;
    }
}

// Sizes of zero would be divisors in the mapping, so this case must be answered without dividing.
TEST(WindowPointToDriver, DegenerateWindowGivesTheOrigin) {
    DriverPoint p = WindowPointToDriver(10, 10, Size{0, 0}, Size{0, 0});
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

}  // namespace

// --- The magnifier's view: which screen pixel an output point lands on at each zoom and edge, zooming around the pointer, following it to the edges, and going back to 1x.
// Found by argument-dependent lookup, so in the view's own namespace.
std::ostream& operator<<(std::ostream& out, View v) { return out << v.zoom << "x@" << v.x << "," << v.y; }

namespace {

constexpr Rect kPicture{0, 0, 960, 720};        // the default window, 3 x 3.6 pixels a screen pixel
// The offset of 160 shows whether the mapping subtracts the picture's origin, which kPicture,
// starting at 0, can't show.
constexpr Rect kLetterboxed{160, 0, 960, 720};  // a 1280 x 720 output

struct MapCase {
    View view;
    Rect picture;
    Point point;
    DriverPoint expected;
};

TEST(Magnifier, MapsAnOutputPointToTheScreenPixelUnderItAtEachZoomAndEdge) {
    // At zoom z the view shows 320 / z by 200 / z screen pixels, and the point's offset is rounded
    // down to one of them. At 8x, 121 / 24 = 5.04 gives column 100 + 5 and driver x 210, while
    // 119.9 / 24 is just below 5 and gives 208.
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

// Ties the two routes together: OutputPoint followed by ToDriver on the whole view must equal
// WindowPointToDriver, so both need the same sampling point and the same rounding. A change to one
// alone fails here.
TEST(Magnifier, AtOneTimesMapsExactlyAsTheWindowDoesToday) {
    const Size sizes[][2] = {
        {{960, 720}, {960, 720}}, {{1280, 720}, {1280, 720}}, {{960, 720}, {1920, 1440}},  // high DPI
        {{641, 480}, {641, 480}}, {{333, 777}, {666, 1554}},  {{160, 120}, {160, 120}},
    };
    for (const auto& size : sizes) {
        const Size window = size[0];
        const Size output = size[1];
        // The range runs 20 window pixels past each side so that clamping is compared as well as
        // the inside.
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
    int steps;
    Point point;
    View expected;
};

TEST(Magnifier, StepsThroughTheLevelsAroundThePoint) {
    // The new origin is the screen pixel under the point minus the point's offset in the new view.
    // Three steps in at 480.5, 360.5 start from pixel 160, 100, and at 8x the offset is 20, 12,
    // which gives 140, 88. The result is then kept on the screen: 4x shows 80 x 50 pixels, so the
    // origin can't pass 240, 150.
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

// Holds for zooming in only. Zooming out can push the origin back from the screen's edge, and then
// another pixel comes under the point, as in the table's step from 280, 175 to 240, 150.
TEST(Magnifier, ZoomingInKeepsThePixelUnderThePointUnderIt) {
    for (Rect picture : {kPicture, kLetterboxed, Rect{3, 0, 427, 320}}) {
        // 8x is left out because it has no deeper level and the doubling checked below would fail.
        // The origins 160, 100 at 2x and 240, 150 at 4x are the furthest right and down that those
        // levels allow.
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
    Point from, to;
    View expected;
};

// The view moves only when the pointer ends in a band, or beyond it, and is heading for that edge.
// The whole movement counts, not just the part inside the band: from 800 to 860 only 20 output
// pixels lie in the band, less than one screen pixel, yet the view shifts by 2.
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
        Size whole = PrescaleFactors(Whole(), destination);
        // The overload without a view has to agree with the one given the whole view, so drawing
        // at 1x doesn't depend on which is called.
        Size expected = view::PrescaleFactors(destination);
        EXPECT_EQ(whole.width, expected.width);
        EXPECT_EQ(whole.height, expected.height);
        for (int zoom : kLevels) {
            Size factors = PrescaleFactors(View{zoom, 0, 0}, destination);
            Rect source = Source(View{zoom, 0, 0});
            // Enlarged at least to the destination, so the smooth scale only shrinks.
            EXPECT_GE(factors.width * source.width, destination.width) << zoom;
            EXPECT_GE(factors.height * source.height, destination.height) << zoom;
            // One factor less would not cover the width, so the factor is the smallest that does.
            // At 8x on 960 columns that is 24, since 24 x 40 = 960.
            EXPECT_LT((factors.width - 1) * source.width, destination.width) << zoom;
        }
    }
}

TEST(Magnifier, KeepsTheCurrentViewOnTheScreenAndGoesBackToWhole) {
    // Relies on the current view still being whole, so a test that changes it must restore it
    // before it ends.
    EXPECT_EQ(Current(), Whole());
    // Out-of-range origins are moved to the nearest allowed one: at 4x, x stops at 320 - 80 = 240
    // and y at 0.
    SetCurrent(View{4, 300, -5});
    EXPECT_EQ(Current(), (View{4, 240, 0}));
    SetCurrent(View{3, 0, 0});  // not a level: the next one up
    EXPECT_EQ(Current().zoom, 4);
    EXPECT_EQ(Label(Current()), "zoom 4x");
    // Besides checking the 1x label, this restores the shared view for whatever runs next in the
    // process.
    SetCurrent(Whole());
    EXPECT_EQ(Current(), Whole());
    EXPECT_EQ(Label(Current()), "zoom 1x");
}

}  // namespace

}  // namespace platform::picture::view
