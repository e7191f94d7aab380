// The draw command: read-out, flips of screen pixel and cell, and how it ends.
#include <gtest/gtest.h>

#include <vector>

#include "mouse/mouse.hpp"
#include "screen/crosshair.hpp"
#include "shell/draw_command.hpp"
#include "shell_fixture.hpp"
#include "support/files.hpp"

namespace {

// Scripts are loaded before the screen is painted: loading resets the machine.
class DrawCommandTest : public ShellTest {
protected:
    // The menu hands over the clip through the save slot.
    static void EnterWithClip(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
        // The clip must be set before it is saved, because the saved one is what the command puts
        // back in ClipRect when it ends.
        screen::SetClip(x1, y1, x2, y2);
        screen::SaveClipFull();
        screen::HidePointer();
    }
};

TEST_F(DrawCommandTest, AClickAtRestFlipsThePixelFromItsColourAndTheCellFromItsValue) {
    // Each click rests for two polls before the press, because the poll that brings the mouse to a
    // new place counts as movement and flips nothing.
    Script(Mouse(10, 10, 0, 2) + Mouse(10, 10, 1, 1) + Mouse(10, 10, 0, 2) +  // 6 -> 7
           Mouse(130, 194, 0, 2) + Mouse(130, 194, 1, 1) + Mouse(130, 194, 0, 2) +  // 2 -> 3
           Mouse(10, 10, 0, 2) + Mouse(10, 10, 1, 1) + Mouse(10, 10, 0, 2) +  // 7 -> 6
           Mouse(0, 0, 2, 1) + "poll 1\n");
    screen::FillBox(0, 0, 319, 189, 6);
    screen::FillBox(0, 190, 319, 199, 2);
    EnterWithClip(0, 0, 319, 199);
    life::LifeRegion = {60, 260, 60, 140};
    shell::DrawCommand();
    screen::HidePointer();  // the command leaves it where it was last drawn
    // Two clicks here cancel out, 6 to 7 to 6 and the cell 0 to 1 to 0, while the single click at
    // (130, 194) leaves its changes.
    EXPECT_EQ(Pixel(10, 10), 6);
    EXPECT_EQ(Pixel(130, 194), 3);
    EXPECT_EQ(Cell(&a, 10, 10), 0);
    EXPECT_EQ(Cell(&a, 130, 194), 1) << "cells outside the frame flip too";
    EXPECT_EQ(Pixel(100, 100), 0) << "the frame's cells were shown on entry";
    for (int x = 210; x <= 319; ++x)
        for (int y = 190; y <= 199; ++y) ASSERT_EQ(Pixel(x, y), 0) << "read-out area blackened";
    // One pixel left of the read-out area, the fill colour must survive.
    EXPECT_EQ(Pixel(209, 195), 2);
}

TEST_F(DrawCommandTest, OutsideTheFrameClipOnlyTheCellFlips) {
    // The click at (20, 20) lies outside the clip of columns 100 to 150 and rows 50 to 80, so the
    // pixel keeps its 6 while the cell still changes.
    Script(Mouse(20, 20, 0, 2) + Mouse(20, 20, 1, 1) + Mouse(20, 20, 0, 1) + Mouse(120, 60, 2, 2) + "poll 1\n");
    screen::FillBox(0, 0, 319, 189, 6);
    life::LifeRegion = {100, 150, 50, 80};
    EnterWithClip(100, 50, 150, 80);
    shell::DrawCommand();
    EXPECT_EQ(Pixel(20, 20), 6);
    EXPECT_EQ(Cell(&a, 20, 20), 1);
    EXPECT_EQ(Cell(&b, 20, 20), 0) << "only the present generation is edited";
    EXPECT_EQ(screen::ClipRect.XMin, 100);
    EXPECT_EQ(screen::ClipRect.YMax, 80);
}

TEST_F(DrawCommandTest, OneFlipPerClickAndNoneWhileMovingOrBeforeRest) {
    EnterWithClip(0, 0, 319, 199);
    // Pressed while moving: counts only once the mouse rests (at 12,12); moving with the
    // button held flips nothing more; a release before rest is lost.
    Script(Mouse(10, 10, 1, 1) + Mouse(11, 11, 1, 1) + Mouse(12, 12, 1, 1) + Mouse(12, 12, 1, 1) +
           Mouse(13, 13, 1, 1) + Mouse(14, 14, 1, 2) + Mouse(14, 14, 0, 2) + Mouse(30, 30, 1, 1) +
           Mouse(31, 31, 0, 1) + Mouse(31, 31, 2, 2) + "poll 1\n");
    shell::DrawCommand();
    // The grid starts at zero, so the sum is the number of cells left set; together with the check
    // on (12, 12) it rules out a mark anywhere else along the path.
    int flipped = 0;
    for (auto c : a) flipped += c;
    EXPECT_EQ(flipped, 1);
    EXPECT_EQ(Cell(&a, 12, 12), 1);
}

TEST_F(DrawCommandTest, ReadoutShowsThePositionRightAlignedOnItsOwnBackground) {
    EnterWithClip(0, 0, 319, 199);
    const std::string dump = ::testing::TempDir() + "readout.raw";
    // The dump is taken between polls while the command is still running, since the read-out is
    // wiped before it returns.
    Script(Mouse(5, 17, 0, 2) + "dump " + dump + "\n" + Mouse(5, 17, 2, 1) + "poll 1\n");
    shell::DrawCommand();
    std::vector<std::uint8_t> shown = testsupport::ReadBytes(dump);
    // An unreadable dump comes back empty, so the size must hold before the bytes are indexed.
    ASSERT_EQ(shown.size(), 64000u);
    // Each number is padded to three characters, so the ten cells cover x 210 to 289.
    EXPECT_EQ(testsupport::ReadText(shown.data(), 210, 190, 15, 10), "x:  5y: 17");
    // This is the first padding space, the third cell. ReadText takes any cell without colour 15
    // for a space, so the background needs its own check.
    EXPECT_EQ(shown[210 + 16 + 320 * 190], 3) << "a space shows the background colour";
    EXPECT_EQ(shown[5 + 320 * 17], 15) << "the pointer is drawn at the position";
    EXPECT_EQ(Pixel(226, 190), 0) << "the read-out is gone once the command ends";
}

TEST_F(DrawCommandTest, RightButtonHeldOnEntryRunsTheLoopOnce) {
    EnterWithClip(0, 0, 319, 199);
    // Buttons 3 is left and right together. The right one ends the command at the first poll, with
    // no wait for release, although three more polls are on offer.
    Script(Mouse(40, 40, 3, 1) + "poll 3\n");
    shell::DrawCommand();
    EXPECT_EQ(platform::script::PollsMade(), 1);
    EXPECT_EQ(Cell(&a, 40, 40), 0) << "the first poll moved, so nothing was flipped";
}

}  // namespace
