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
using testsupport::kFin;
using testsupport::kLance;
using testsupport::kMenuRow;
using Screen = std::vector<std::uint8_t>;

// The cell dump runs column by column, 200 bytes to a column, so (70,70) is byte 70 * 200 + 70 =
// 14070. at() throws when a dump is too short for the index, so a truncated file fails the test
// instead of reading past the end.
std::uint8_t Cell(const std::vector<std::uint8_t>& cells, int x, int y) { return cells.at(x * 200 + y); }

// Counts pixels of `colour` inside and outside a rectangle.
struct Census {
    int inside = 0, outside = 0;
};
// All four edges belong to the rectangle: (100,40)-(150,90) spans 51 by 51 pixels, and x1 == x2
// still covers one column. The default of 190 rows stops above the text row, whose colour 15
// captions would otherwise land in the outside tally.
Census Count(const Screen& s, std::uint8_t colour, int x1, int y1, int x2, int y2, int rows = 190) {
    Census c;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 320; ++x)
            if (Pixel(s, x, y) == colour) (x >= x1 && x <= x2 && y >= y1 && y <= y2 ? c.inside : c.outside)++;
    return c;
}

// The corner opposite the press must be (150,90), the last spot held for two polls with the button
// down. The three later positions last one poll each, so the mouse counts as moving there; a
// corner that followed it to the release would put an edge at x 70.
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
    const Screen band = run.File("band.raw"), frame = run.File("frame.raw");
    // The band: a one-pixel outline of (100,40)-(150,90) in colour 15, over the brown field.
    EXPECT_EQ(Count(band, 15, 100, 40, 150, 90).inside, 2 * 51 + 2 * 49);
    // The 200 pixels inside are two rows of 51 and two columns of 49 between them, each corner
    // counted once. Zero here means that nothing else in the field, such as a crosshair, is drawn
    // in that colour.
    EXPECT_EQ(Count(band, 15, 100, 40, 150, 90).outside, 0);
    EXPECT_EQ(Pixel(band, 125, 65), 6);
    // The frame: black, the rest of the field brown, no trace of the band.
    EXPECT_EQ(Count(frame, 0, 100, 40, 150, 90).inside, 51 * 51);
    // That is 60800 - 2601 = 58199 brown pixels. With the 2601 black ones inside, each pixel of
    // rows 0-189 is accounted for, so a leftover piece of the band fails one of the two counts.
    EXPECT_EQ(Count(frame, 6, 100, 40, 150, 90).outside, 320 * 190 - 51 * 51);
}

// The smallest frame: both corners are (200,100), so x1 == x2 and y1 == y2. lance has to accept it
// and still count a step.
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
    // Any non-zero byte raises the sum, and it covers the whole dump, not just the frame, so cells
    // left over from the title would show up here.
    int live = 0;
    for (auto c : cells) live += c;
    EXPECT_EQ(live, 0) << "choosing a frame threw away every cell";
}

// The field ends at row 189, and a corner dragged below it is expected to be pulled up to that
// row. The captions in rows 190-199 then lie outside the frame, and a run must not paint over
// them.
TEST(Cadre, ADragIntoTheTextRowGivesAFrameInTheFieldAndTheCaptionsSurviveARun) {
    struct Case {
        const char* what;
        int pressX, pressY, releaseX, releaseY;
        int x1, y1, x2, y2;
    };
    // In the first case only the release is low: 199 becomes 189, giving 61 by 40 pixels. In the
    // second both 195 and 199 become 189, which leaves a frame 101 wide and one row high.
    const Case cases[] = {
        {"released at row 199", 0, 150, 60, 199, 0, 150, 60, 189},
        {"pressed in the text row", 100, 195, 200, 199, 100, 189, 200, 189},
    };
    for (const Case& c : cases) {
        // Each case gets its own program run, so no frame or cell carries over. The release corner
        // is held for two polls with the button down before it is let go, which makes it a resting
        // corner.
        Result run = harness::RunScript(testsupport::Script()
                                            .EndTitleAfter(3)
                                            .Click(kCadre, kMenuRow)
                                            .At(c.pressX, c.pressY, 0, 2)
                                            .At(c.pressX, c.pressY, 1, 2)
                                            .At(c.releaseX, c.releaseY, 1, 2)
                                            .At(c.releaseX, c.releaseY, 0, 1)
                                            .At(250, 30, 0, 2)  // the menu's crosshair, away from the frame
                                            .Dump("frame.raw")
                                            .Click(kLance, kMenuRow)
                                            .Key("27")
                                            .Poll(2)
                                            .At(250, 30, 0, 2)
                                            .Dump("run.raw")
                                            .Poll(1)
                                            .ClickFin()
                                            .Text());
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.Summary();
        const Screen frame = run.File("frame.raw"), ran = run.File("run.raw");
        const int width = c.x2 - c.x1 + 1, height = c.y2 - c.y1 + 1;
        EXPECT_EQ(Count(frame, 0, c.x1, c.y1, c.x2, c.y2).inside, width * height) << c.what;
        for (int x = 0; x < 320; ++x) {
            // Row 189 is where the pulled-up corners land. Beside the frame it must stay brown: x
            // 0-99 and 201-319 in the second case.
            if (x < c.x1 || x > c.x2) {
                ASSERT_EQ(Pixel(frame, x, 189), 6) << c.what << ": the field's last row at " << x;
            }
        }
        // The run computed and showed the frame and wrote its label; the text row is still the menu's.
        EXPECT_EQ(Count(ran, 0, c.x1, c.y1, c.x2, c.y2).inside, width * height) << c.what;
        EXPECT_EQ(testsupport::ReadText(ran.data(), 230, 190, 15, 6), "etape1") << c.what;
        // The run's label starts at x 230, so only the columns left of it have to match. Both
        // dumps were taken with the pointer at (250,30), which keeps the crosshair out of the
        // comparison.
        for (int x = 0; x < 230; ++x)
            for (int y = 190; y < 200; ++y)
                ASSERT_EQ(Pixel(ran, x, y), Pixel(frame, x, y)) << c.what << ": text row at " << x << "," << y;
        // Two equal dumps could both hold spoilt captions, so the words themselves are read as
        // well.
        EXPECT_EQ(testsupport::ReadText(ran.data(), 5, 190, 15, 5), "cadre") << c.what;
        EXPECT_EQ(testsupport::ReadText(ran.data(), 111, 190, 15, 5), "lance") << c.what;
    }
}

// While dessine is active, a click on a caption must not act as a menu choice, and a click on the
// field outside the frame must flip nothing. Some captions are hit twice, the second time near an
// edge: "cadre" starts at x 5 and (7,192) is just inside it.
TEST(Dessine, BeforeAnyCadreClicksOnTheFieldAndOnEachCaptionChangeNothing) {
    // The title's frame is (60,60)-(260,140); everything clicked here lies outside it.
    const std::pair<int, int> clicks[] = {{20, 20},   {300, 170}, {kCadre, kMenuRow}, {7, 192}, {kDessine, kMenuRow},
                                          {52, 198}, {kLance, kMenuRow}, {kFin, kMenuRow}, {158, 191}};
    testsupport::Script script;
    script.EndTitleAfter(3).At(250, 30, 0, 2).Dump("before.raw").Cells("before.cells").Click(kDessine, kMenuRow);
    for (auto [x, y] : clicks) script.Click(x, y);
    // The right button ends dessine, so the second pair of dumps is taken in the menu, as the
    // first was.
    script.At(250, 30, 2, 2).At(250, 30, 0, 1).At(250, 31, 0, 2);  // the menu's crosshair moves off the last click
    script.Dump("after.raw").Cells("after.cells").Poll(1).ClickFin();
    Result run = harness::RunScript(script.Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    EXPECT_EQ(run.File("after.cells"), run.File("before.cells")) << "no cell flipped";
    const Screen before = run.File("before.raw"), after = run.File("after.raw");
    // In the field only the clicked pixels are compared, since the crosshair rests at (250,30) in
    // one dump and at (250,31) in the other.
    for (auto [x, y] : clicks) EXPECT_EQ(Pixel(after, x, y), Pixel(before, x, y)) << x << "," << y;
    // Columns 210-319 hold the read-out that dessine draws and clears, so the comparison stops at
    // x 209.
    for (int x = 0; x < 210; ++x)
        for (int y = 190; y < 200; ++y)
            ASSERT_EQ(Pixel(after, x, y), Pixel(before, x, y)) << "captions at " << x << "," << y;
    EXPECT_EQ(testsupport::ReadText(after.data(), 50, 190, 15, 7), "dessine");
}

// The cell at (70,70) is dead after the title's three generations, so the first click must give 1
// and the second bring back 0. Inside a frame, pixel and cell have to change together.
TEST(Dessine, BeforeAnyCadreAClickInTheTitlesFrameFlipsItsCellAndPixel) {
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(3)
                                        .Click(kDessine, kMenuRow)
                                        .Click(70, 70)
                                        .At(40, 40, 0, 2)
                                        .Dump("moved.raw")
                                        .Cells("once.cells")
                                        .Click(70, 70)
                                        .At(40, 40, 0, 2)
                                        .Dump("twice.raw")
                                        .Cells("twice.cells")
                                        .At(40, 40, 2, 1)
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    // The pixel shows once the pointer has moved away from it.
    const Screen moved = run.File("moved.raw");
    EXPECT_EQ(Pixel(moved, 70, 70), 1);
    EXPECT_EQ(Cell(run.File("once.cells"), 70, 70), 1);
    // Each coordinate is padded to three places, so the read-out is ten characters: "x:" and "
    // 40", then "y:" and " 40".
    EXPECT_EQ(testsupport::ReadText(moved.data(), 210, 190, 15, 10), "x: 40y: 40");
    EXPECT_EQ(Pixel(run.File("twice.raw"), 70, 70), 0);
    EXPECT_EQ(Cell(run.File("twice.cells"), 70, 70), 0);
}

// The frame is (100,50)-(200,120). The click at (300,10) must be ignored and the one at (150,80)
// must flip its cell. The second also shows that dessine was taking clicks, so the 0 at (300,10)
// is not just a missed press.
TEST(Dessine, AfterACadreAClickOutsideTheFrameChangesNeitherPixelNorCell) {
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
    EXPECT_EQ(Cell(cells, 300, 10), 0);
    EXPECT_EQ(Cell(cells, 150, 80), 1);
    const Screen before = run.File("before.raw"), after = run.File("after.raw");
    EXPECT_EQ(Pixel(after, 150, 80), 1) << "inside the frame the pixel flips 0 -> 1";
    EXPECT_EQ(Pixel(after, 300, 10), 6) << "outside it nothing is drawn";
    // The pointer rested on (300,10) for this dump, so the 15 is its crosshair. By after.raw it
    // has moved to (10,170), and the 6 read above shows that the covered pixel was put back.
    EXPECT_EQ(Pixel(before, 300, 10), 15) << "the pointer and read-out are drawn under the whole-screen clip";
}

// Even when it ends at once, dessine has to do a whole poll first: show the frame, draw the
// read-out and pointer, then clear the read-out on its way out.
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
    // One pixel left of the title's frame the field is still brown, which pins the frame's left
    // edge at x 60.
    EXPECT_EQ(Pixel(after, 59, 60), 6);
    for (int x = 210; x <= 319; ++x) ASSERT_EQ(Pixel(after, x, 192), 0) << x;
    EXPECT_EQ(Pixel(after, kDessine, kMenuRow), 15) << "the pointer the command drew stays";
}

}  // namespace
