// The rubber band on a patterned screen: it shows exactly its outline and, hidden,
// leaves every pixel as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/platform.hpp"
#include "screen/screen.hpp"
#include "support/screen_fixture.hpp"

namespace {

using namespace screen;

constexpr std::uint8_t kBand = 15;

std::uint8_t& Pixel(int x, int y) { return ScreenBase[x + 320 * y]; }

// No pixel of the pattern has the band colour, so every drawn pixel shows.
void FillPattern() {
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) Pixel(x, y) = static_cast<std::uint8_t>(16 + (x * 7 + y * 13) % 200);
    }
}

// The expected picture: the background with the outline of the box in the band colour,
// cut to the clip (inclusive bounds).
std::vector<std::uint8_t> WithOutline(std::vector<std::uint8_t> screen, int l, int t, int r, int b, int cx1 = 0,
                                      int cy1 = 0, int cx2 = 319, int cy2 = 199) {
    for (int y = std::max(t, cy1); y <= std::min(b, cy2); ++y) {
        for (int x = std::max(l, cx1); x <= std::min(r, cx2); ++x) {
            if (x == l || x == r || y == t || y == b) screen[x + 320 * y] = kBand;
        }
    }
    return screen;
}

class Band : public ::testing::Test {
protected:
    void SetUp() override {
        // The library's state as at load, then its start-up, on a cleared screen.
        ResetLoadState();
        ScreenInit();
        std::memset(ScreenBase, 0, platform::kScreenBytes);
        FillPattern();
        before = ScreenSnapshot();
    }
    std::vector<std::uint8_t> before;
};

TEST_F(Band, SwappedCornersShowTheSameOutlineAndRepeatsChangeNothing) {
    DrawBand(10, 20, 5, 8, kBand);
    const auto expected = WithOutline(before, 5, 8, 10, 20);
    EXPECT_EQ(ScreenSnapshot(), expected);

    DrawBand(5, 8, 10, 20, kBand);
    EXPECT_EQ(ScreenSnapshot(), expected);
    DrawBand(5, 8, 10, 20, 99);
    DrawBand(10, 8, 5, 20, 0);
    EXPECT_EQ(ScreenSnapshot(), expected);

    HideBand();
    EXPECT_EQ(ScreenSnapshot(), before);
    DrawBand(5, 8, 10, 20, kBand);
    EXPECT_EQ(ScreenSnapshot(), expected);
}

TEST_F(Band, ThinBoxesAreRestoredExactly) {
    struct Box {
        int x1, y1, x2, y2;
    };
    for (Box box : {Box{30, 40, 90, 40}, Box{50, 10, 50, 120}, Box{7, 9, 7, 9}, Box{0, 0, 319, 0}}) {
        SCOPED_TRACE(testing::Message() << box.x1 << "," << box.y1 << " " << box.x2 << "," << box.y2);
        DrawBand(static_cast<std::int16_t>(box.x1), static_cast<std::int16_t>(box.y1),
                 static_cast<std::int16_t>(box.x2), static_cast<std::int16_t>(box.y2), kBand);
        EXPECT_EQ(ScreenSnapshot(), WithOutline(before, box.x1, box.y1, box.x2, box.y2));
        HideBand();
        EXPECT_EQ(ScreenSnapshot(), before);
    }
}

TEST_F(Band, OnePixelBoxSavesTwoBytes) {
    DrawBand(7, 9, 7, 9, kBand);
    EXPECT_EQ(BandSaveIndex, 3);
    EXPECT_EQ(BandSave[1], before[7 + 320 * 9]);
    EXPECT_EQ(BandSave[2], kBand);  // saved again after the first draw
}

TEST_F(Band, GrowingBoxShowsOnlyItsOutlineAndHidesClean) {
    for (int step = 0; step < 40; ++step) {
        const int r = 100 + step, b = 60 + step / 2;
        DrawBand(100, 60, static_cast<std::int16_t>(r), static_cast<std::int16_t>(b), kBand);
        ASSERT_EQ(ScreenSnapshot(), WithOutline(before, 100, 60, r, b)) << "step " << step;
    }
    HideBand();
    EXPECT_EQ(ScreenSnapshot(), before);
}

TEST_F(Band, OverlappingMovesSaveBackgroundNotBand) {
    DrawBand(20, 20, 60, 60, kBand);
    DrawBand(21, 20, 61, 60, kBand);  // shares both rows but for one pixel each
    DrawBand(21, 21, 61, 61, kBand);
    EXPECT_EQ(ScreenSnapshot(), WithOutline(before, 21, 21, 61, 61));
    HideBand();
    EXPECT_EQ(ScreenSnapshot(), before);
}

TEST_F(Band, StartUpLeavesTheBandHidden) {
    EXPECT_EQ(BandSaveIndex, 1141);
    EXPECT_EQ(BandLast.Left, -10);
    EXPECT_EQ(BandLast.Top, -10);
    EXPECT_EQ(BandLast.Right, 330);
    EXPECT_EQ(BandLast.Bottom, 220);
    // The first outline away from (0, 0) changes nothing but its own pixels.
    DrawBand(40, 50, 80, 70, kBand);
    EXPECT_EQ(ScreenSnapshot(), WithOutline(before, 40, 50, 80, 70));
}

TEST_F(Band, StartUpTouchesPixelZeroOnlyThroughTheClip) {
    BandSaveIndex = 0;
    BandLast = {0, 0, 0, 0};
    BandSave = {};

    SetClip(1, 1, 319, 199);
    InitBand();
    EXPECT_EQ(ScreenSnapshot(), before);
    EXPECT_EQ(BandSaveIndex, 1141);

    BandSaveIndex = 0;
    BandLast = {0, 0, 0, 0};
    SetClip(0, 0, 319, 199);
    InitBand();
    auto expected = before;
    expected[0] = 0;
    EXPECT_EQ(ScreenSnapshot(), expected);
    EXPECT_EQ(BandSaveIndex, 1141);
}

TEST_F(Band, SavedByteCounts) {
    DrawBand(0, 0, 319, 199, kBand);
    EXPECT_EQ(BandSaveIndex, 1037);
    DrawBand(0, 0, 319, 189, kBand);
    EXPECT_EQ(BandSaveIndex, 1017);
    HideBand();
    EXPECT_EQ(BandSaveIndex, 1141);
    EXPECT_EQ(ScreenSnapshot(), before);
}

TEST_F(Band, FieldClipKeepsTheTextRowUntouched) {
    SetClip(0, 0, 319, 189);
    DrawBand(20, 100, 60, 199, kBand);
    const auto shown = ScreenSnapshot();
    EXPECT_EQ(shown, WithOutline(before, 20, 100, 60, 199, 0, 0, 319, 189));
    EXPECT_EQ(shown[20 + 320 * 189], kBand);
    EXPECT_EQ(shown[40 + 320 * 189], before[40 + 320 * 189]);  // no bottom row inside the field

    // Something new appears on the text row while the band is shown.
    for (int x = 0; x < 320; ++x) Pixel(x, 195) = 1;
    auto expected = before;
    for (int x = 0; x < 320; ++x) expected[x + 320 * 195] = 1;
    HideBand();
    EXPECT_EQ(ScreenSnapshot(), expected);
}

TEST_F(Band, OutsizedBoxIsRejectedWhole) {
    DrawBand(30, 30, 50, 50, kBand);
    const auto shown = ScreenSnapshot();
    const auto index = BandSaveIndex;
    const auto last = BandLast;
    const auto saved = BandSave;

    // 2 * 1020 bytes, one row high: one pair beyond the buffer.
    DrawBand(-350, 5, 669, 5, kBand);
    DrawBand(-32768, -32768, 32767, 32767, kBand);
    DrawBand(-10, -10, 330, 900, kBand);  // 2 * 341 + 2 * 909 bytes
    EXPECT_EQ(ScreenSnapshot(), shown);
    EXPECT_EQ(BandSaveIndex, index);
    EXPECT_EQ(BandLast.Left, last.Left);
    EXPECT_EQ(BandLast.Top, last.Top);
    EXPECT_EQ(BandLast.Right, last.Right);
    EXPECT_EQ(BandLast.Bottom, last.Bottom);
    EXPECT_EQ(BandSave, saved);

    HideBand();
    EXPECT_EQ(ScreenSnapshot(), before);
}

TEST_F(Band, LargestBoxThatFitsFillsTheBufferToItsLastByte) {
    DrawBand(-350, 5, 668, 5, kBand);  // 1019 columns: 2038 bytes
    EXPECT_EQ(BandSaveIndex, 2039);
    EXPECT_EQ(ScreenSnapshot(), WithOutline(before, -350, 5, 668, 5));
    HideBand();
    EXPECT_EQ(ScreenSnapshot(), before);
}

}  // namespace
