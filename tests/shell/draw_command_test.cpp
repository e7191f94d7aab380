// The draw command: read-out, flips of screen pixel and cell, and how it ends.
#include <gtest/gtest.h>

#include <vector>

#include "mouse/mouse.hpp"
#include "screen/screen.hpp"
#include "shell/shell.hpp"
#include "support/files.hpp"
#include "support/shell_fixture.hpp"

namespace {

// Scripts are loaded before the screen is painted: loading resets the machine.
class DrawCommandTest : public ShellTest {
protected:
    // The menu hands over the clip through the save slot.
    static void EnterWithClip(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
        screen::SetClip(x1, y1, x2, y2);
        screen::SaveClipFull();
        screen::HidePointer();
    }
};

TEST_F(DrawCommandTest, AClickAtRestInTheFrameFlipsItsPixelAndItsCell) {
    Script(Mouse(70, 70, 0, 2) + Mouse(70, 70, 1, 1) + Mouse(70, 70, 0, 2) +     // 0 -> 1
           Mouse(80, 80, 0, 2) + Mouse(80, 80, 1, 1) + Mouse(80, 80, 0, 2) +     // 1 -> 0
           Mouse(70, 70, 0, 2) + Mouse(70, 70, 1, 1) + Mouse(70, 70, 0, 2) +     // 1 -> 0
           Mouse(0, 0, 2, 1) + "poll 1\n");
    screen::FillBox(0, 0, 319, 189, 6);
    screen::FillBox(0, 190, 319, 199, 2);
    Cell(&a, 80, 80) = 1;
    EnterWithClip(0, 0, 319, 199);
    life::LifeRegion = {60, 260, 60, 140};
    shell::DrawCommand();
    screen::HidePointer();  // the command leaves it where it was last drawn
    EXPECT_EQ(Pixel(70, 70), 0);
    EXPECT_EQ(Cell(&a, 70, 70), 0);
    EXPECT_EQ(Pixel(80, 80), 0);
    EXPECT_EQ(Cell(&a, 80, 80), 0);
    EXPECT_EQ(Pixel(100, 100), 0) << "the frame's cells were shown on entry";
    for (int x = 210; x <= 319; ++x)
        for (int y = 190; y <= 199; ++y) ASSERT_EQ(Pixel(x, y), 0) << "read-out area blackened";
    EXPECT_EQ(Pixel(209, 195), 2);
}

TEST_F(DrawCommandTest, AClickOutsideTheFrameChangesNeitherPixelNorCell) {
    // Before any "cadre" the clip is the whole screen, the frame the title's: the brown
    // field and the captions around it stay as they are.
    struct Case {
        const char* what;
        int x, y;
    };
    const Case cases[] = {
        {"the brown field", 10, 10}, {"a green caption background", 7, 198}, {"a white glyph pixel", 7, 192},
        {"just left of the frame", 59, 100}, {"just below the frame", 100, 141}, {"the screen's corner", 0, 199},
    };
    std::string script;
    for (const Case& c : cases) script += Mouse(c.x, c.y, 0, 2) + Mouse(c.x, c.y, 1, 1) + Mouse(c.x, c.y, 0, 2);
    Script(script + Mouse(100, 100, 2, 1) + "poll 1\n");
    screen::FillBox(0, 0, 319, 189, 6);
    screen::FillBox(0, 190, 319, 199, 2);
    screen::PutPixel(7, 192, 15);
    EnterWithClip(0, 0, 319, 199);
    life::LifeRegion = {60, 260, 60, 140};
    shell::DrawCommand();
    screen::HidePointer();
    EXPECT_EQ(a, life::CellGrid{}) << "no cell flipped";
    EXPECT_EQ(b, life::CellGrid{});
    const std::uint8_t expected[] = {6, 2, 15, 6, 6, 2};
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(Pixel(cases[k].x, cases[k].y), expected[k]) << cases[k].what;
}

TEST_F(DrawCommandTest, InsideTheFrameButOutsideTheClipOnlyTheCellFlips) {
    Script(Mouse(120, 90, 0, 2) + Mouse(120, 90, 1, 1) + Mouse(120, 90, 0, 1) + Mouse(120, 60, 2, 2) + "poll 1\n");
    screen::FillBox(0, 0, 319, 189, 6);
    life::LifeRegion = {100, 150, 50, 100};
    EnterWithClip(100, 50, 150, 80);
    shell::DrawCommand();
    EXPECT_EQ(Pixel(120, 90), 0) << "shown on entry, not flipped";
    EXPECT_EQ(Cell(&a, 120, 90), 1);
    EXPECT_EQ(Cell(&b, 120, 90), 0) << "only the present generation is edited";
    EXPECT_EQ(screen::ClipRect.XMin, 100);
    EXPECT_EQ(screen::ClipRect.YMax, 80);
}

TEST_F(DrawCommandTest, OneFlipPerClickAndNoneWhileMovingOrBeforeRest) {
    EnterWithClip(0, 0, 319, 199);
    // Pressed while moving: counts only once the mouse rests (at 72,72); moving with the
    // button held flips nothing more; a release before rest is lost.
    Script(Mouse(70, 70, 1, 1) + Mouse(71, 71, 1, 1) + Mouse(72, 72, 1, 1) + Mouse(72, 72, 1, 1) +
           Mouse(73, 73, 1, 1) + Mouse(74, 74, 1, 2) + Mouse(74, 74, 0, 2) + Mouse(90, 90, 1, 1) +
           Mouse(91, 91, 0, 1) + Mouse(91, 91, 2, 2) + "poll 1\n");
    shell::DrawCommand();
    int flipped = 0;
    for (auto c : a) flipped += c;
    EXPECT_EQ(flipped, 1);
    EXPECT_EQ(Cell(&a, 72, 72), 1);
}

TEST_F(DrawCommandTest, ReadoutShowsThePositionRightAlignedOnItsOwnBackground) {
    EnterWithClip(0, 0, 319, 199);
    const std::string dump = ::testing::TempDir() + "readout.raw";
    Script(Mouse(5, 17, 0, 2) + "dump " + dump + "\n" + Mouse(5, 17, 2, 1) + "poll 1\n");
    shell::DrawCommand();
    std::vector<std::uint8_t> shown = testsupport::ReadBytes(dump);
    ASSERT_EQ(shown.size(), 64000u);
    EXPECT_EQ(testsupport::ReadText(shown.data(), 210, 190, 15, 10), "x:  5y: 17");
    EXPECT_EQ(shown[210 + 16 + 320 * 190], 3) << "a space shows the background colour";
    EXPECT_EQ(shown[5 + 320 * 17], 15) << "the pointer is drawn at the position";
    EXPECT_EQ(Pixel(226, 190), 0) << "the read-out is gone once the command ends";
}

TEST_F(DrawCommandTest, TheReadoutStartsOnABlackRowWhateverTheClip) {
    // A run's label left "etape1124" there; the first poll moves, so no read-out is drawn
    // before the dump, and then one is drawn where the mouse rests.
    const std::string first = ::testing::TempDir() + "entry.raw", rested = ::testing::TempDir() + "rested.raw";
    Script(Mouse(120, 80, 0, 1) + "dump " + first + "\n" + Mouse(184, 100, 0, 2) + "dump " + rested + "\n" +
           Mouse(184, 100, 2, 1) + "poll 1\n");
    screen::FillBox(0, 190, 319, 199, 6);
    screen::DrawText(230, 190, 15, 2, "etape1124  ");
    life::LifeRegion = {100, 150, 50, 100};
    EnterWithClip(100, 50, 150, 100);  // a frame's clip, far from the text row
    shell::DrawCommand();
    const std::vector<std::uint8_t> entry = testsupport::ReadBytes(first), rest = testsupport::ReadBytes(rested);
    ASSERT_EQ(entry.size(), 64000u);
    ASSERT_EQ(rest.size(), 64000u);
    for (int y = 190; y <= 199; ++y) {
        for (int x = 200; x <= 319; ++x) {
            ASSERT_EQ(entry[x + 320 * y], x >= 210 ? 0 : 6) << "at the first poll: " << x << "," << y;
        }
    }
    EXPECT_EQ(testsupport::ReadText(rest.data(), 210, 190, 15, 10), "x:184y:100");
    for (int x = 290; x <= 319; ++x) ASSERT_EQ(rest[x + 320 * 195], 0) << "no digit beside the read-out at x " << x;
    EXPECT_EQ(screen::ClipRect.XMin, 100) << "the clip is restored";
    EXPECT_EQ(screen::ClipRect.YMin, 50);
    EXPECT_EQ(screen::ClipRect.XMax, 150);
    EXPECT_EQ(screen::ClipRect.YMax, 100);
}

TEST_F(DrawCommandTest, RightButtonHeldOnEntryRunsTheLoopOnce) {
    EnterWithClip(0, 0, 319, 199);
    Script(Mouse(40, 40, 3, 1) + "poll 3\n");
    shell::DrawCommand();
    EXPECT_EQ(platform::script::machine::PollsMade(), 1);
    EXPECT_EQ(Cell(&a, 40, 40), 0) << "the first poll moved, so nothing was flipped";
}

}  // namespace
