// "cadre" and "dessine" end to end: frames, flips, and how later commands use the frame.
#include <gtest/gtest.h>

#include <vector>

#include "harness.hpp"
#include "support/script_builder.hpp"
#include "support/screen_reader.hpp"

namespace {

using harness::Pixel;
using harness::Result;
using testsupport::kCadre;
using testsupport::kDessine;
using testsupport::kLance;
using testsupport::kMenuRow;
using Screen = std::vector<std::uint8_t>;

// x is the slow index: each column takes 200 bytes, so (20,20) is byte 20 * 200 + 20 = 4020. A
// cell dump that ends before the index makes at() throw, and the test fails there.
std::uint8_t Cell(const std::vector<std::uint8_t>& cells, int x, int y) { return cells.at(x * 200 + y); }

// Counts pixels of `colour` inside and outside a rectangle.
struct Census {
    int inside = 0, outside = 0;
};
// The bounds are inclusive, so a rectangle with equal corners holds one pixel. Rows 190-199 are
// left out by default because the text row has colours of its own that would disturb the outside
// tally; pass rows = 200 to count them too.
Census Count(const Screen& s, std::uint8_t colour, int x1, int y1, int x2, int y2, int rows = 190) {
    Census c;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 320; ++x)
            if (Pixel(s, x, y) == colour) (x >= x1 && x <= x2 && y >= y1 && y <= y2 ? c.inside : c.outside)++;
    return c;
}

// Only spots held for two polls move the free corner, so it stays at (150,90) while the mouse goes
// on to (70,110) without resting. The press at (100,40) stays the other corner even though the
// release is left of it.
TEST(Cadre, APausedDragReleasedLeftOfThePressKeepsTheRightEdgeWhereItRested) {
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(3)
                                        .Click(kCadre, kMenuRow)
                                        .At(100, 40, 0, 2)
                                        .At(100, 40, 1, 2)  // press
                                        .At(130, 60, 1, 2)  // pause
                                        .At(150, 90, 1, 2)  // pause
                                        .Dump("band.raw")
                                        .At(120, 95, 1, 1)  // moving left past the press point
                                        .At(80, 100, 1, 1)
                                        .At(70, 110, 0, 1)  // released while moving
                                        .Dump("frame.raw")
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    // band.raw is taken with the button still down and frame.raw right after the release, so the
    // first shows the outline and the second the finished fill.
    const Screen band = run.File("band.raw"), frame = run.File("frame.raw");
    // The band: a one-pixel outline of (100,40)-(150,90) in colour 15, over the brown field.
    EXPECT_EQ(Count(band, 15, 100, 40, 150, 90).inside, 2 * 51 + 2 * 49);
    // Inside, the count is 51 + 51 for the two rows and 49 + 49 for the columns between them, 200
    // in all. The next check, at the middle of the band, shows that it is not filled.
    EXPECT_EQ(Count(band, 15, 100, 40, 150, 90).outside, 0);
    EXPECT_EQ(Pixel(band, 125, 65), 6);
    // The frame: black, the rest of the field brown, no trace of the band.
    EXPECT_EQ(Count(frame, 0, 100, 40, 150, 90).inside, 51 * 51);
    // The field has 320 * 190 = 60800 pixels and the frame 51 * 51 = 2601, so 58199 must still be
    // brown. Any stray pixel of the band outside the frame would lower that number.
    EXPECT_EQ(Count(frame, 6, 100, 40, 150, 90).outside, 320 * 190 - 51 * 51);
}

// Press and release at one spot make a frame with x1 == x2 and y1 == y2. It must be filled as a
// single black pixel, and lance must be able to run it.
TEST(Cadre, APressAndReleaseAtRestGivesAOneCellFrameThatLanceRuns) {
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(3)
                                        .Click(kCadre, kMenuRow)
                                        .Click(200, 100)
                                        .At(250, 30, 0, 2)  // the menu's crosshair, away from the frame
                                        .Dump("frame.raw")
                                        .Click(kLance, kMenuRow)
                                        .Key("32")
                                        .Poll(3)
                                        .Dump("run.raw")
                                        .Cells("run.cells")
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    const Screen frame = run.File("frame.raw");
    EXPECT_EQ(Count(frame, 0, 200, 100, 200, 100).inside, 1);
    EXPECT_EQ(Count(frame, 0, 200, 100, 200, 100).outside, 0);
    const Screen ran = run.File("run.raw");
    EXPECT_EQ(testsupport::ReadText(ran.data(), 230, 190, 15, 6), "etape1") << "stopped by the key at its 2nd poll";
    const std::vector<std::uint8_t> cells = run.File("run.cells");
    // The sum runs over the whole dump, so a live cell left anywhere, inside the frame or not,
    // makes it non-zero.
    int live = 0;
    for (auto c : cells) live += c;
    EXPECT_EQ(live, 0) << "choosing a frame threw away every cell";
}

// A frame may reach below the field here. Choosing it blackens only rows 150-189, so the captions
// survive the drag; lance then shows the cells of all the frame's rows, down to 199, and paints
// over "cadre".
TEST(Cadre, AFrameIntoTheTextRowLetsLanceCoverTheCaptions) {
    // Frame (0,150)-(60,199): "cadre" lies inside it; the run shows its (dead) cells there.
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(3)
                                        .Click(kCadre, kMenuRow)
                                        .At(0, 150, 0, 2)
                                        .At(0, 150, 1, 2)
                                        .At(60, 199, 1, 2)
                                        .At(60, 199, 0, 1)
                                        .Dump("frame.raw")
                                        .Click(kLance, kMenuRow)
                                        .Key("27")
                                        .Poll(2)
                                        .Dump("run.raw")
                                        .Click(kLance, kMenuRow)  // the entries still answer at their boxes
                                        .Key("27")
                                        .Poll(2)
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    // The second lance run leaves no dump, so this exit code is the only check that covers it.
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    const Screen frame = run.File("frame.raw"), ran = run.File("run.raw");
    EXPECT_EQ(testsupport::ReadText(frame.data(), 5, 190, 15, 5), "cadre") << "the fill stops at row 189";
    // Row 189 at x 30 is already black, so the readable caption just below it marks where the fill
    // ended, not a frame that was never drawn.
    EXPECT_EQ(Pixel(frame, 30, 189), 0);
    // These are 61 columns by 50 rows, ten of them in the text row. cadre left the cells dead, so
    // colour 0 is what the run has to show for each.
    for (int x = 0; x <= 60; ++x)
        for (int y = 150; y <= 199; ++y) ASSERT_EQ(Pixel(ran, x, y), 0) << "cells cover " << x << "," << y;
    EXPECT_EQ(testsupport::ReadText(ran.data(), 111, 190, 15, 5), "lance") << "outside the frame nothing changed";
    // One pixel to the right of the frame's edge at x 60, the text row keeps its colour 2, so the
    // run stops exactly at the frame.
    EXPECT_EQ(Pixel(ran, 61, 195), 2);
}

// With no frame chosen yet, (20,20) is outside the title's frame but can still be flipped. The
// brown 6 turns into 7 and back: the two differ only in the lowest bit, as 0 and 1 do inside a
// frame.
TEST(Dessine, BeforeAnyCadreAClickOnTheBrownFieldFlipsItTo7AndBack) {
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(3)
                                        .Click(kDessine, kMenuRow)
                                        .Click(20, 20)
                                        .Dump("once.raw")
                                        .Cells("once.cells")
                                        .Click(20, 20)
                                        .At(300, 150, 2, 2)
                                        .Dump("twice.raw")
                                        .Cells("twice.cells")
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    // After each click the crosshair comes back over the pixel, so the cells tell the
    // first flip; by the last dump the menu's crosshair has moved away and put it back.
    EXPECT_EQ(Cell(run.File("once.cells"), 20, 20), 1);
    // The second click must undo the first, in the cell here and in the pixel below, which returns
    // to 6.
    EXPECT_EQ(Cell(run.File("twice.cells"), 20, 20), 0);
    const Screen twice = run.File("twice.raw");
    EXPECT_EQ(Pixel(twice, 20, 20), 6);
    // The right button at (300,150) ended dessine before this dump, and leaving it has to blank
    // the whole read-out strip, 110 by 10 pixels.
    for (int x = 210; x <= 319; ++x)
        for (int y = 190; y <= 199; ++y) ASSERT_EQ(Pixel(twice, x, y), 0) << "read-out area cleared at " << x << "," << y;
}

// The crosshair covers the clicked pixel while the pointer stays there. Moving to (40,40) puts
// back what lies under it, and that has to be the flipped colour, not the one from before the
// click.
TEST(Dessine, TheFlippedPixelShowsOnceThePointerMovesAway) {
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(3)
                                        .Click(kDessine, kMenuRow)
                                        .Click(20, 20)
                                        .At(40, 40, 0, 2)
                                        .Dump("moved.raw")
                                        .At(40, 40, 2, 1)
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    const Screen moved = run.File("moved.raw");
    EXPECT_EQ(Pixel(moved, 20, 20), 7);
    // Numbers are padded to three places, so 40 reads as " 40" and the text is always ten
    // characters long for coordinates on the screen.
    EXPECT_EQ(testsupport::ReadText(moved.data(), 210, 190, 15, 10), "x: 40y: 40");
}

// Drawing is clipped to the frame (100,50)-(200,120) but the cells are not. A click at (300,10)
// therefore sets its cell and leaves the pixel brown, while one at (150,80) changes both.
TEST(Dessine, AfterACadreAClickOutsideTheFrameChangesNoPixelButFlipsTheCell) {
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(3)
                                        .Click(kCadre, kMenuRow)
                                        .At(100, 50, 0, 2)
                                        .At(100, 50, 1, 2)
                                        .At(200, 120, 1, 2)
                                        .At(200, 120, 0, 2)
                                        .Click(kDessine, kMenuRow)
                                        .At(300, 10, 0, 2)
                                        .Poll(1)
                                        .Dump("before.raw")
                                        .At(300, 10, 1, 1)
                                        .At(300, 10, 0, 1)
                                        .Click(150, 80)  // inside the frame
                                        .At(10, 170, 2, 2)
                                        .Dump("after.raw")
                                        .Cells("after.cells")
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    const std::vector<std::uint8_t> cells = run.File("after.cells");
    // cadre cleared the cells beforehand, so the 1 can only come from the click, even though the
    // pixel at the same spot stays 6.
    EXPECT_EQ(Cell(cells, 300, 10), 1);
    EXPECT_EQ(Cell(cells, 150, 80), 1);
    const Screen before = run.File("before.raw"), after = run.File("after.raw");
    EXPECT_EQ(Pixel(after, 150, 80), 1) << "inside the frame the pixel flips 0 -> 1";
    EXPECT_EQ(Pixel(after, 300, 10), 6) << "outside it nothing is drawn";
    // The clip must not apply to the pointer: resting on (300,10), outside the frame, its
    // crosshair still shows in 15. In after.raw it has moved on and the 6 is back.
    EXPECT_EQ(Pixel(before, 300, 10), 15) << "the pointer and read-out are drawn under the whole-screen clip";
}

// The command must finish its first poll before it obeys the right button, so the frame and the
// pointer are on the screen when it returns.
TEST(Dessine, TheRightButtonHeldOnEntryEndsItAfterOnePoll) {
    // Released over "dessine", then the right button is down at the command's first poll.
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(3)
                                        .Poll(1)
                                        .At(kDessine, kMenuRow, 0, 2)
                                        .At(kDessine, kMenuRow, 1, 2)
                                        .At(kDessine, kMenuRow, 0, 1)
                                        .At(kDessine, kMenuRow, 2, 1)
                                        .Dump("after.raw")
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    const Screen after = run.File("after.raw");
    // The title's frame was shown on entry, and the read-out, drawn because that poll
    // found the mouse at rest, was cleared with the rest of x 210-319.
    EXPECT_EQ(Pixel(after, 60, 60), 0);
    // Black at (60,60) and brown one pixel to its left fix the frame's left edge at x 60.
    EXPECT_EQ(Pixel(after, 59, 60), 6);
    for (int x = 210; x <= 319; ++x) ASSERT_EQ(Pixel(after, x, 192), 0) << x;
    EXPECT_EQ(Pixel(after, kDessine, kMenuRow), 15) << "the pointer the command drew stays";
}

}  // namespace
