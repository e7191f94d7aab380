// The run command's counter, its stop conditions and what it leaves waiting.
#include <gtest/gtest.h>

#include <cstdint>

#include "mouse/mouse.hpp"
#include "platform/platform.hpp"
#include "shell/shell.hpp"
#include "support/shell_fixture.hpp"

namespace {

// Each test types its whole run as a script of polls, calls RunCommand, then reads the label back
// off the screen and counts polls to learn how many generations were made.
class RunCommandTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        life::LifeRegion = {0, 0, 0, 0};  // a single cell: the counter is what is tested
    }
    // A run of exactly `generations` polls, stopped by a key typed during the last one.
    static std::string StopAfter(long generations) {
        // The first of the two closing polls belongs to the last generation, the second is the
        // release poll. StopAfter(3) gives two polls, the key, then two polls, and the label ends
        // at etape2, since counting starts at 0.
        return (generations > 1 ? "poll " + std::to_string(generations - 1) + "\n" : "") + "key 27\npoll 2\n";
    }
};

TEST_F(RunCommandTest, CounterStartsAtZeroEveryCallNeverWrapsAndEachLabelShowsOnlyItsOwnNumber) {
    struct Case {
        long generations;
        const char* label;
    };
    const Case cases[] = {
        {1, "etape0"},
        {1234 + 1, "etape1234"},
        {1, "etape0"},  // right after a longer label, none of its digits are left
        {32768, "etape32767"},
        {32769, "etape32768"},  // where a 16-bit counter went negative
        {65537, "etape65536"},
        {11, "etape10"},
        {10, "etape9"},
    };
    std::string script;
    for (const Case& c : cases) script += StopAfter(c.generations);
    // One script serves all the runs, so each label is painted over the one before it and leftover
    // digits would show.
    Script(script + "poll 1\n");
    for (const Case& c : cases) {
        shell::RunCommand();
        std::string padded = c.label;
        // Label() reads 11 cells and a blank one reads as a space, so etape0 needs five spaces
        // after it.
        padded.resize(11, ' ');
        EXPECT_EQ(Label(), padded) << c.generations << " generations";
        // Every label paints the longest one's cells, x 230-317 of rows 190-197, and no more.
        for (int y = 189; y <= 198; ++y) {
            // The scan goes one pixel beyond the label on each side: 11 cells of 8 pixels end at x
            // 317, and a stray pixel at 229 or 318 fails.
            for (int x = 229; x <= 318; ++x) {
                const bool cell = x >= 230 && x <= 317 && y >= 190 && y <= 197;
                const std::uint8_t p = Pixel(x, y);
                ASSERT_TRUE(cell ? p == 2 || p == 15 : p == 0) << c.label << ": " << x << "," << y << " is " << int(p);
            }
        }
        EXPECT_FALSE(platform::KeyWaiting()) << "the stopping key is thrown away";
    }
}

TEST(RunCounter, TheTextKeepsToSixCharactersRoundingDownAndStopsAtTheTop) {
    struct Case {
        std::uint64_t counter;
        const char* text;
    };
    // The cases sit on both sides of each change of unit. 99,999,999 still fits as 99999k, but one
    // more would need seven characters in thousands, so it becomes 100M.
    const Case cases[] = {
        {0, "0"},
        {32767, "32767"},
        {32768, "32768"},
        {999'999, "999999"},
        {1'000'000, "1000k"},
        {1'000'999, "1000k"},
        {99'999'999, "99999k"},
        {100'000'000, "100M"},
        {100'999'999, "100M"},
        {99'999'999'999, "99999M"},  // 10^11 - 1
        {100'000'000'000, "100G"},
        {shell::kCounterTop, "99999G"},
        {shell::kCounterTop + 1, "99999G"},
        {UINT64_MAX, "99999G"},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::CounterText(c.counter), c.text) << c.counter;
    // The table uses the constant itself, so only this line fixes its value.
    EXPECT_EQ(shell::kCounterTop, 99'999'999'999'999u);
}

TEST_F(RunCommandTest, AMillionGenerationsShowTheFirstCountInThousands) {
    // Any count from 1,000,000 to 1,000,999 reads 1000k, so the spare poll between the two scripts
    // cannot alter the second label.
    Script(StopAfter(1'000'000) + "poll 1\n" + StopAfter(1'000'001) + "poll 1\n");
    shell::RunCommand();
    EXPECT_EQ(Label(), "etape999999");
    shell::RunCommand();
    EXPECT_EQ(Label(), "etape1000k ") << "padded: the last digit of the longer label is painted over";
}

TEST_F(RunCommandTest, AKeyWithoutCharacterStopsTheNextRunAfterOneGeneration) {
    // This key puts two codes in the queue, 0 and then 72. The first run discards one code, so 72
    // is left to stop the second.
    Script("poll 2\nkey 0 72\npoll 2\npoll 1\npoll 5\n");
    shell::RunCommand();
    EXPECT_EQ(platform::script::machine::PollsMade(), 4);  // three generations, one release poll
    ASSERT_TRUE(platform::KeyWaiting());
    EXPECT_EQ(Label(6), "etape2");
    shell::RunCommand();  // the scan code is still there: one generation, then read
    // The second run adds two polls to the four: one generation and one release.
    EXPECT_EQ(platform::script::machine::PollsMade(), 6);
    EXPECT_EQ(Label(6), "etape0");
    EXPECT_FALSE(platform::KeyWaiting());
}

TEST_F(RunCommandTest, ALeftButtonHeldAtTheStartRunsOneGenerationAndWaitsForRelease) {
    Script("mouse 100 100 1\npoll 4\nmouse 100 100 0\npoll 1\n");
    // Three values tell the outcomes apart: 6 if nothing was drawn, 1 if the old grid was shown, 0
    // if the next one was.
    screen::FillBox(0, 0, 0, 0, 6);
    a[0] = 1;
    b[0] = 0;
    shell::RunCommand();
    EXPECT_EQ(platform::script::machine::PollsMade(), 5);
    EXPECT_EQ(Label(6), "etape0");
    EXPECT_EQ(screen::ScreenBase[0], 0) << "the one generation computed is shown";
    EXPECT_FALSE(mouse::MouseState.LeftDown);
}

TEST_F(RunCommandTest, KeyAndButtonTogetherWaitForReleaseThenDiscardOneCode) {
    // The key and button arrive at the second poll, the button stays down through the fourth and
    // the fifth sees it released. Only 65 is discarded, so 66 must remain.
    Script("poll 1\nkey 65 66\nmouse 0 0 1\npoll 3\nmouse 0 0 0\npoll 1\n");
    shell::RunCommand();
    EXPECT_EQ(platform::script::machine::PollsMade(), 5);
    ASSERT_TRUE(platform::KeyWaiting());
    EXPECT_EQ(platform::ReadKeyCode(), 66);
}

TEST_F(RunCommandTest, ReturnsWithTheClipItWasGivenAndTheLabelOnTop) {
    Script(StopAfter(3));
    // This clip ends at row 140, above the label and the whole frame, so the command must draw
    // beyond it and still hand it back.
    screen::SetClip(60, 60, 260, 140);
    life::LifeRegion = {200, 319, 185, 199};  // a frame reaching into the text row
    // A left border cell here has five live neighbours and would die if the step computed it. It
    // is expected to stay 1, so both grids must hold it, whichever is on show at the end.
    for (int x = 200; x <= 319; ++x)
        for (int y = 185; y <= 199; ++y) Cell(&a, x, y) = Cell(&b, x, y) = 1;
    shell::RunCommand();
    EXPECT_EQ(screen::ClipRect.XMin, 60);
    EXPECT_EQ(screen::ClipRect.YMax, 140);
    EXPECT_EQ(Label(6), "etape2");
    EXPECT_EQ(Pixel(200, 195), 1) << "the frame's border cells in the text row are shown";
}

}  // namespace
