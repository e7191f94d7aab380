// Choosing a frame: the drag's corner rules, the fill and the new clip.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "screen/screen.hpp"
#include "shell/shell.hpp"
#include "support/files.hpp"
#include "support/shell_fixture.hpp"

namespace {

// Scripts mouse drags, runs the frame command on them, then checks the region, cell grids, screen
// and clip it leaves behind. A script has to be loaded before the command is called, since the
// drag is read from it. The results are read back from globals shared with the shell, so each test
// sets the cells or pixels it will judge before the call.
class FrameCommandTest : public ShellTest {
protected:
    // Corner order is X1, Y1, X2, Y2, unlike Region's own braces in the other tests, which put
    // both X bounds first.
    static auto Frame() {
        const life::Region& r = life::LifeRegion;
        return std::make_tuple(r.X1, r.Y1, r.X2, r.Y2);
    }
};

TEST_F(FrameCommandTest, TheFarCornerFollowsOnlyAtRestAndOnlyRightAndDown) {
    struct Case {
        const char* what;
        std::string script;
        std::tuple<int, int, int, int> frame;
    };
    // The last Mouse argument is the number of polls the state lasts, so 2 gives a pause and 1 a
    // position passed through. Each axis is judged alone against the press point: in the second
    // case the pause sets 150, 80, then the release at 90, 60 repeats the previous position and
    // counts as rest; 90 is left of 100, so X stays 150, while 60 is below 50, so Y shrinks to 60.
    const Case cases[] = {
        {"press and release at rest", Mouse(100, 50, 0, 2) + Mouse(100, 50, 1, 2) + Mouse(100, 50, 0, 1),
         {100, 50, 100, 50}},
        {"pause at 150, then past the press point without pausing; the release poll is at rest",
         Mouse(100, 50, 1, 2) + Mouse(150, 80, 1, 2) + Mouse(120, 70, 1, 1) + Mouse(90, 60, 1, 1) + Mouse(90, 60, 0, 1),
         {100, 50, 150, 60}},
        {"released while still moving", Mouse(100, 50, 1, 2) + Mouse(150, 80, 1, 2) + Mouse(90, 60, 0, 1),
         {100, 50, 150, 80}},
        {"only left and up", Mouse(100, 50, 1, 1) + Mouse(40, 20, 1, 3) + Mouse(40, 20, 0, 1), {100, 50, 100, 50}},
        {"only left, then down", Mouse(100, 50, 1, 1) + Mouse(40, 90, 1, 3) + Mouse(40, 90, 0, 1), {100, 50, 100, 90}},
        {"the press found by level, wherever it moves; the far corner stops at the field's last row",
         Mouse(10, 10, 1, 1) + Mouse(12, 12, 1, 1) + Mouse(319, 199, 1, 2) + Mouse(319, 199, 0, 1), {10, 10, 319, 189}},
        {"a press in the text row starts on the field's last row",
         Mouse(100, 195, 1, 2) + Mouse(150, 199, 1, 2) + Mouse(150, 199, 0, 1), {100, 189, 150, 189}},
        {"a press on the field's last row, released in the text row",
         Mouse(40, 189, 1, 2) + Mouse(45, 190, 1, 2) + Mouse(45, 190, 0, 1), {40, 189, 45, 189}},
        {"a move while released is not followed", Mouse(30, 30, 1, 2) + Mouse(60, 60, 0, 1), {30, 30, 30, 30}},
    };
    for (const Case& c : cases) {
        Script(c.script + "poll 1\n");
        shell::FrameCommand();
        EXPECT_EQ(Frame(), c.frame) << c.what;
    }
}

TEST_F(FrameCommandTest, ClearsBothGridsPaintsTheFieldAndMakesTheFrameTheClip) {
    Script(Mouse(0, 0, 0, 1) + Mouse(100, 50, 1, 2) + Mouse(200, 120, 1, 2) + Mouse(200, 120, 0, 1) + "poll 1\n");
    a.fill(1);
    b.fill(1);
    // Colour 9 differs from both the field's 6 and the frame's 0, so an unpainted pixel shows.
    screen::FillBox(0, 0, 319, 199, 9);
    shell::FrameCommand();
    EXPECT_EQ(a, life::CellGrid{});
    EXPECT_EQ(b, life::CellGrid{});
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const int expected = y >= 190 ? 9 : (x >= 100 && x <= 200 && y >= 50 && y <= 120) ? 0 : 6;
            ASSERT_EQ(Pixel(x, y), expected) << x << "," << y << ": band and pointer must be gone";
        }
    }
    EXPECT_EQ(std::make_tuple(screen::ClipRect.XMin, screen::ClipRect.YMin, screen::ClipRect.XMax, screen::ClipRect.YMax),
              std::make_tuple(100, 50, 200, 120));
}

TEST_F(FrameCommandTest, ADragIntoTheTextRowStopsAtTheFieldsLastRow) {
    const std::string dump = ::testing::TempDir() + "band.raw";
    // The dump comes before the release, so it catches the band still on screen.
    Script(Mouse(20, 150, 1, 1) + Mouse(60, 199, 1, 2) + "dump " + dump + "\n" + Mouse(60, 199, 0, 1) + "poll 1\n");
    screen::FillBox(0, 190, 319, 199, 2);
    shell::FrameCommand();
    EXPECT_EQ(Frame(), std::make_tuple(20, 150, 60, 189));
    EXPECT_EQ(screen::ClipRect.YMax, 189) << "the clip is the frame, all in the field";
    for (int x = 0; x < 320; ++x)
        for (int y = 190; y < 200; ++y) ASSERT_EQ(Pixel(x, y), 2) << "text row untouched at " << x << "," << y;
    EXPECT_EQ(Pixel(20, 189), 0);

    // While dragging, the band was whole: its bottom edge on row 189.
    std::vector<std::uint8_t> shown = testsupport::ReadBytes(dump);
    // One byte a pixel, 320 x 200, row by row: x, y is at x + 320 * y.
    ASSERT_EQ(shown.size(), 64000u);
    for (int x = 20; x <= 60; ++x) {
        ASSERT_EQ(shown[x + 320 * 150], 15) << x;
        ASSERT_EQ(shown[x + 320 * 189], 15) << x;
        ASSERT_EQ(shown[x + 320 * 190], 2) << x;
    }
    // Inside the band the field's colour remains; the frame is cleared to 0 only after the
    // release.
    EXPECT_EQ(shown[40 + 320 * 170], 6);
}

}  // namespace
