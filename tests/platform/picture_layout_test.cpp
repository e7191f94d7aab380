// The picture's place in the window and the way back from a window point to the driver.
#include "platform/picture_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// Checks the window geometry from both ends: how large a window to open and where the 4:3 picture
// lies in it, then which driver point a window position stands for. Fixed tables cover the
// rounding and clamping cases, and sweeps check rules that must hold at many sizes. The mapping
// tests build their points from PictureRect, so an error there can show up as a failure in
// WindowPointToDriver. No state passes between tests, and their order doesn't matter.
struct RectCase {
    Size output;
    Rect expected;
};

TEST(PictureRect, FillsOneDirectionAndCentresInTheOther) {
    // Bars are halved with the remainder dropped: 1920 x 1080 leaves 480 columns, so x is 240,
    // while 5 x 3 leaves 1 and x is 0. Sizes that aren't positive give an all-zero rectangle.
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

TEST(PictureRect, StaysInsideAndKeepsTheShapeForEverySize) {
    for (int width = 1; width <= 700; width += 7) {
        for (int height = 1; height <= 700; height += 11) {
            Rect r = PictureRect(Size{width, height});
            SCOPED_TRACE(testing::Message() << width << "x" << height);
            ASSERT_GE(r.x, 0);
            ASSERT_GE(r.y, 0);
            ASSERT_LE(r.x + r.width, width);
            ASSERT_LE(r.y + r.height, height);
            // One side has to fill the output exactly, otherwise a smaller rectangle of the right
            // shape would pass the other checks.
            ASSERT_TRUE(r.width == width || r.height == height);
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
    // The margins of 32 and 48 decide the multiple. On 3840 x 2160, 8x needs 1920 rows of the 2112
    // available, while 9x would need 2160.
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

TEST(InitialWindowSize, TinyDesktopGetsASmaller4By3Window) {
    Size s = InitialWindowSize(Size{300, 200});
    // The + 1 turns the strict comparison into "at most 268", the width left beside the margin.
    // The height below is limited to 152 in the same way.
    EXPECT_LT(s.width, 300 - 32 + 1);
    EXPECT_LT(s.height, 200 - 48 + 1);
    EXPECT_GT(s.width, 0);
    EXPECT_EQ(s.height, s.width * 3 / 4);
}

TEST(PrescaleFactors, EnlargementCoversTheDestinationAndShrinksByLessThanHalf) {
    for (int width = 320; width <= 4000; width += 13) {
        Rect destination{0, 0, width, width * 3 / 4};
        Size k = PrescaleFactors(destination);
        SCOPED_TRACE(width);
        ASSERT_GE(320 * k.width, destination.width);
        ASSERT_GE(200 * k.height, destination.height);
        // Together with the lower bound this keeps the final shrink between a half and 1. For 960
        // x 720 the enlarged 960 x 800 is scaled by 1 across and 0.9 down.
        ASSERT_GT(2 * destination.width, 320 * k.width);
        ASSERT_GT(2 * destination.height, 200 * k.height);
    }
    Size exact = PrescaleFactors(Rect{0, 0, 960, 720});
    EXPECT_EQ(exact.width, 3);
    EXPECT_EQ(exact.height, 4);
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

TEST(WindowPointToDriver, CentreOfEveryScreenPixelMapsBackToItsColumnAndRow) {
    for (const Layout& layout : kLayouts) {
        Rect picture = PictureRect(layout.output);
        for (int row = 0; row < 200; ++row) {
            for (int column = 0; column < 320; ++column) {
                // The half selects the middle of the screen pixel. A point on its border could
                // fall to the neighbouring column or row once it is rounded to a window
                // coordinate.
                double outputX = picture.x + (column + 0.5) * picture.width / 320;
                double outputY = picture.y + (row + 0.5) * picture.height / 200;
                // Window and output units differ on high-DPI layouts. With a 480 x 360 window on
                // 960 x 720, column 1 has its centre at output 4.5, which is window 2.25 and so 2.
                // The centre of that window pixel is output 5, and 5 / 3 is column 1 again.
                int windowX = static_cast<int>(std::floor(outputX * layout.window.width / layout.output.width));
                int windowY = static_cast<int>(std::floor(outputY * layout.window.height / layout.output.height));
                DriverPoint p = WindowPointToDriver(windowX, windowY, layout.window, layout.output);
                ASSERT_EQ(p.x, 2 * column) << layout.window.width << "x" << layout.window.height << " row " << row;
                ASSERT_EQ(p.y, row) << layout.window.width << "x" << layout.window.height << " column " << column;
            }
        }
    }
}

// A pointer on a bar or outside the window still gets a valid driver point, the nearest one in the
// picture, with each axis clamped separately.
TEST(WindowPointToDriver, LetterboxAndOutsideClampToThePictureEdges) {
    struct Case {
        int x, y;
        int expectedX, expectedY;
    };
    // 1280 x 720 window: the picture is x 160-1119, bars to the left and right.
    const Size wide{1280, 720};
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
    // The last picture row, 859, is 719.5 / 3.6 = 199.86 and gives row 199, and positions below it
    // stay there. Column 959 gives 319 and so 638: the largest x is 638, not 639.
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

// With no area there is no picture to map into, and the result is the origin whatever point is
// given.
TEST(WindowPointToDriver, DegenerateWindowGivesTheOrigin) {
    DriverPoint p = WindowPointToDriver(10, 10, Size{0, 0}, Size{0, 0});
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

}  // namespace
}  // namespace platform
