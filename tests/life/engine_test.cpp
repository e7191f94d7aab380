// The generation step and the region display.
#include <gtest/gtest.h>

#include <random>

#include "life/engine.hpp"
#include "support/shell_fixture.hpp"

namespace {

using life::CellIndex;

// Checks the step and the region display against cells and pixels worked out in the tests
// themselves. The field lives in two buffers, a and b, reached through CurrentGrid and NextGrid: a
// step reads the current one, writes only the interior of the other and exchanges the handles, so
// after an odd number of steps the newest cells are in the buffer that began as the next one.
// Frame sets the region that both StepGeneration and ShowRegion work on, so it comes before either
// call.
class LifeTest : public ShellTest {
protected:
    static void Frame(int x1, int y1, int x2, int y2) {
        // The region holds both x bounds first and then both y bounds, so the corners are
        // reordered: Frame(40, 30, 140, 90) stores 40, 140, 30, 90.
        life::LifeRegion = {static_cast<std::int16_t>(x1), static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y1),
                            static_cast<std::int16_t>(y2)};
    }
};

TEST_F(LifeTest, MatchesConwaysRuleOnARandomFieldWithAFixedBorder) {
    Frame(40, 30, 140, 90);
    std::mt19937 rng(7);
    for (auto& c : a) c = rng() % 3 == 0;
    // The target buffer gets random cells of its own, so that clearing or copying cells outside
    // the interior would show against otherBefore.
    for (auto& c : b) c = rng() % 2;
    const life::CellGrid before = a, otherBefore = b;
    life::StepGeneration();
    ASSERT_EQ(life::CurrentGrid, &b);
    ASSERT_EQ(life::NextGrid, &a);
    for (int x = 0; x < 320; ++x) {
        for (int y = 0; y < 200; ++y) {
            // The comparisons are strict because the frame's own rows and columns are border: they
            // count as neighbours but are not written. Here columns 41 to 139 and rows 31 to 89
            // are computed.
            const bool interior = x > 40 && x < 140 && y > 30 && y < 90;
            if (!interior) {
                ASSERT_EQ(b[CellIndex(x, y)], otherBefore[CellIndex(x, y)]) << "wrote outside the interior " << x << "," << y;
                continue;
            }
            int n = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) n += (dx || dy) ? before[CellIndex(x + dx, y + dy)] : 0;
            const int expected = n == 3 || (n == 2 && before[CellIndex(x, y)]);
            ASSERT_EQ(b[CellIndex(x, y)], expected) << x << "," << y << " with " << n;
        }
    }
    EXPECT_EQ(a, before) << "the generation read must stay as it was";
}

TEST_F(LifeTest, ABlinkerAlternatesAndTheHandlesSwapEveryStep) {
    Frame(0, 0, 20, 20);
    // Three in a row turn upright: (10, 9) and (10, 11) each see three live cells and are born,
    // the centre has two and stays, and the ends have one and die.
    for (int x = 9; x <= 11; ++x) Cell(life::CurrentGrid, x, 10) = 1;
    life::StepGeneration();
    for (int y = 9; y <= 11; ++y) EXPECT_EQ(Cell(life::CurrentGrid, 10, y), 1);
    EXPECT_EQ(Cell(life::CurrentGrid, 9, 10), 0);
    // The other buffer still holds the generation before.
    EXPECT_EQ(Cell(life::NextGrid, 9, 10), 1);
    life::StepGeneration();
    EXPECT_EQ(life::CurrentGrid, &a);
    for (int x = 9; x <= 11; ++x) EXPECT_EQ(Cell(life::CurrentGrid, x, 10), 1);
    EXPECT_EQ(Cell(life::CurrentGrid, 10, 9), 0);
}

TEST_F(LifeTest, FramesWithoutInteriorComputeNothingButStillSwap) {
    // The first two frames have adjacent edges, the third is a single cell, and the last two are
    // inverted in x and in y.
    const int frames[][4] = {{10, 10, 11, 30}, {10, 10, 30, 11}, {10, 10, 10, 10}, {30, 10, 10, 30}, {10, 30, 30, 10}};
    for (auto& c : a) c = 1;  // every cell would die if anything were computed
    for (const auto& f : frames) {
        Frame(f[0], f[1], f[2], f[3]);
        life::CellGrid* before = life::CurrentGrid;
        // Copied before the step, because this buffer becomes the current one and must come
        // through unchanged.
        const life::CellGrid next = *life::NextGrid;
        life::StepGeneration();
        EXPECT_EQ(life::NextGrid, before);
        EXPECT_EQ(*life::CurrentGrid, next);
    }
}

TEST_F(LifeTest, AThreeByThreeFrameComputesOnlyItsCentre) {
    Frame(100, 100, 102, 102);
    for (int x = 99; x <= 103; ++x)
        for (int y = 99; y <= 103; ++y) Cell(&a, x, y) = 1;
    // With the target full of ones, a single zero at the end proves that one cell was written and
    // no more.
    b.fill(1);
    life::StepGeneration();
    EXPECT_EQ(Cell(&b, 101, 101), 0);  // 8 neighbours: dies
    int zeros = 0;
    for (auto c : b) zeros += c == 0;
    EXPECT_EQ(zeros, 1);
}

TEST_F(LifeTest, EachBufferKeepsItsOwnBorder) {
    Frame(10, 10, 20, 20);
    // A border cell drawn into one buffer only, next to a pair in the interior:
    // it completes a birth only in steps computed from that buffer.
    Cell(&a, 10, 15) = 1;
    Cell(&a, 11, 14) = 1;
    Cell(&a, 11, 16) = 1;
    life::StepGeneration();  // from a: (11,15) has 3 neighbours and is born in b
    EXPECT_EQ(Cell(&b, 11, 15), 1);
    EXPECT_EQ(Cell(life::CurrentGrid, 10, 15), 0);
    life::StepGeneration();  // from b, whose border is dead
    // Buffer a is current again with its border cell still set, since neither step wrote the
    // border.
    EXPECT_EQ(Cell(life::CurrentGrid, 10, 15), 1);
}

TEST_F(LifeTest, ALiveCellOutsideTheFrameCountsForNothing) {
    Frame(10, 10, 20, 20);
    Cell(&a, 11, 14) = 1;
    Cell(&a, 11, 16) = 1;
    for (int x = 0; x < 320; ++x)  // everything outside the frame alive
        for (int y = 0; y < 200; ++y)
            if (x < 10 || x > 20 || y < 10 || y > 20) Cell(&a, x, y) = 1;
    life::StepGeneration();
    const life::CellGrid withOutside = b;
    // The first step left the handles exchanged, so both buffers and both handles are reset to
    // give the second run the same start without the outside cells.
    a.fill(0);
    b.fill(0);
    life::CurrentGrid = &a;
    life::NextGrid = &b;
    Cell(&a, 11, 14) = 1;
    Cell(&a, 11, 16) = 1;
    life::StepGeneration();
    for (int x = 11; x < 20; ++x)
        for (int y = 11; y < 20; ++y) ASSERT_EQ(withOutside[CellIndex(x, y)], b[CellIndex(x, y)]) << x << "," << y;
}

TEST_F(LifeTest, ShowRegionCopiesTheWholeFrameIgnoringTheClip) {
    Frame(300, 180, 319, 199);
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 200; ++y) Cell(&a, x, y) = static_cast<std::uint8_t>((x + y) % 2);
    // Colour 6 can't come from a cell, which is 0 or 1 here, so it marks the pixels the copy left
    // alone.
    screen::FillBox(0, 0, 319, 199, 6);
    // This clip doesn't touch the frame, so a copy that obeyed it would draw nothing.
    screen::SetClip(0, 0, 5, 5);
    life::ShowRegion();
    for (int x = 0; x < 320; ++x) {
        for (int y = 0; y < 200; ++y) {
            const bool inFrame = x >= 300 && y >= 180;
            ASSERT_EQ(Pixel(x, y), inFrame ? (x + y) % 2 : 6) << x << "," << y;
        }
    }
}

TEST_F(LifeTest, ShowRegionWritesOnePixelForOneCellAndNoneForAnInvertedFrame) {
    Cell(&a, 50, 60) = 1;
    screen::FillBox(0, 0, 319, 199, 6);
    Frame(50, 60, 50, 60);
    life::ShowRegion();
    EXPECT_EQ(Pixel(50, 60), 1);
    // One of the 320 x 200 = 64000 pixels was overwritten.
    EXPECT_EQ(CountPixels(6), 63999);
    a.fill(0);
    Frame(60, 10, 50, 20);
    life::ShowRegion();
    Frame(10, 20, 50, 10);
    life::ShowRegion();
    EXPECT_EQ(CountPixels(6), 63999);
}

}  // namespace
