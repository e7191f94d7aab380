// The whole program on the scripted machine: title, menu, run, and the way out.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "harness.hpp"
#include "screen/screen.hpp"
#include "support/script_builder.hpp"
#include "support/png_reader.hpp"
#include "support/screen_reader.hpp"

namespace {

using harness::Pixel;
using harness::Result;
using testsupport::kFin;
using testsupport::kLance;
using testsupport::kMenuRow;
using Screen = std::vector<std::uint8_t>;

// Feeds scripted mouse, key and poll input to the whole program, then checks its exit status and
// the screens it dumped on the way. A Script builder chains the steps into text,
// harness::RunScript plays it, and Result::File returns a dump by name. Label reads the generation
// counter from the text row, in colour 15 at (230, 190), while TitleGeneration works out the
// expected cells without using the program's own stepping code. A run that leaves through the
// menu's fin caption exits with 0, and one whose script is used up exits with 3.
std::string Label(const Screen& s, int length = 11) { return testsupport::ReadText(s.data(), 230, 190, 15, length); }

// An independent model of the title: its glyphs' set pixels as cells, then Conway's rule
// on the frame's interior with the border held dead.
using Field = std::array<std::array<std::uint8_t, 200>, 320>;
// Returns the field after the given number of generations; 0 gives the bare seed. The indexes are
// f[x][y], column first, unlike a raw screen dump, which is why comparisons go through Pixel.
Field TitleGeneration(int generations) {
    Field f{};
    const std::string title = "JEU DE LA VIE";
    // Thirteen glyphs of 8 by 8 starting at (108, 96) cover x 108 to 211 and y 96 to 103. Bit j of
    // a font byte goes to column j, so the lowest bit is the leftmost pixel.
    for (std::size_t k = 0; k < title.size(); ++k)
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                if (screen::Font8x8[8 * title[k] + i] >> j & 1) f[108 + 8 * k + j][96 + i] = 1;
    for (int g = 0; g < generations; ++g) {
        // Neighbours are counted in f while results go to n, so a cell already updated cannot
        // affect the next one's count. The copy also carries over the cells the loops skip.
        Field n = f;
        // Cells run from x 61 to 259 and y 61 to 139. The neighbour reads reach 60, 260 and 140,
        // which are never written and so stay dead.
        for (int x = 61; x < 260; ++x) {
            for (int y = 61; y < 140; ++y) {
                int live = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) live += (dx || dy) && f[x + dx][y + dy];
                // Three live neighbours give a live cell whatever it was before; two keep a live
                // cell alive but do not start one.
                n[x][y] = live == 3 || (live == 2 && f[x][y]);
            }
        }
        f = n;
    }
    return f;
}

TEST(Title, ShowsTheFirstComputedGenerationNotTheSeedAndCountsFromZero) {
    // A dump at poll k shows generation k and the label drawn after poll k - 1.
    Result run = harness::RunScript(
        testsupport::Script().Dump("gen1.raw").Poll(1).Dump("gen2.raw").Poll(2).Dump("gen4.raw").Poll(1).Text());
    // Nothing in this script ends the title, so the run stops when its four polls are used up,
    // with status 3.
    ASSERT_EQ(run.exitCode, 3) << run.Summary();
    const std::pair<const char*, int> shots[] = {{"gen1.raw", 1}, {"gen2.raw", 2}, {"gen4.raw", 4}};
    for (auto [file, generation] : shots) {
        const Screen shown = run.File(file);
        const Field expected = TitleGeneration(generation);
        for (int x = 0; x < 320; ++x) {
            // Rows from 190 down are left out because the label is drawn there and the model knows
            // only cells.
            for (int y = 0; y < 190; ++y) {
                // A live cell is stored as pixel value 1, so the model's 0 and 1 compare directly
                // with screen bytes.
                ASSERT_EQ(Pixel(shown, x, y), expected[x][y]) << file << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(Label(run.File("gen1.raw"), 6), "      ") << "no label before the first poll";
    EXPECT_EQ(Label(run.File("gen2.raw"), 6), "etape0");
    EXPECT_EQ(Label(run.File("gen4.raw"), 6), "etape2");
    EXPECT_EQ(Pixel(run.File("gen4.raw"), 230, 197), 2) << "the label's background";
}

TEST(Title, ALeftButtonHeldAtTheStartShowsOneGenerationThenTheMenu) {
    Result run = harness::RunScript(testsupport::Script()
                                        .At(0, 0, 1, 3)
                                        .Dump("held.raw")
                                        .At(0, 0, 0, 1)
                                        .Dump("menu.raw")
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    const Screen held = run.File("held.raw"), menu = run.File("menu.raw");
    EXPECT_EQ(Label(held, 6), "etape0");
    const Field expected = TitleGeneration(1);
    // One generation of the title reaches at most x 107 to 212 and y 95 to 104, so this window
    // holds it with a margin.
    for (int x = 100; x < 220; ++x)
        for (int y = 90; y < 110; ++y) ASSERT_EQ(Pixel(held, x, y), expected[x][y]) << x << "," << y;

    // The menu as it first appears: brown field, four captions on green, the rest black.
    for (int y = 0; y < 190; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(menu, x, y), 6) << x << "," << y;
    EXPECT_EQ(testsupport::ReadText(menu.data(), 5, 190, 15, 5), "cadre");
    EXPECT_EQ(testsupport::ReadText(menu.data(), 50, 190, 15, 7), "dessine");
    EXPECT_EQ(testsupport::ReadText(menu.data(), 111, 190, 15, 5), "lance");
    EXPECT_EQ(testsupport::ReadText(menu.data(), 156, 190, 15, 3), "fin");
    // Half-open x ranges, eight pixels a letter: dessine has seven letters, so it runs from 50 to
    // 50 + 56 = 106.
    const std::pair<int, int> captions[] = {{5, 45}, {50, 106}, {111, 151}, {156, 180}};
    for (int x = 0; x < 320; ++x) {
        bool inCaption = false;
        for (auto [from, to] : captions) inCaption |= x >= from && x < to;
        const std::uint8_t p = Pixel(menu, x, 190);
        // Inside a caption a pixel is either glyph (15) or background (2); the gaps between
        // captions must stay black.
        EXPECT_TRUE(inCaption ? (p == 2 || p == 15) : p == 0) << "text row at x " << x << " is " << int(p);
        EXPECT_EQ(Pixel(menu, x, 198), 0) << "below the glyph cells at x " << x;
    }
}

TEST(Menu, LanceRunsGenerationsAndAOneGenerationRunAfterALongOneShowsItsOwnNumber) {
    // The first run stops after 1,235 generations on a key; the second after one,
    // because the left button is down again at its first poll.
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(5)
                                        .Click(kLance, kMenuRow)
                                        .Poll(1233)
                                        .Key("27")
                                        .Poll(2)
                                        .Dump("first.raw")
                                        .At(kLance, kMenuRow, 0, 2)
                                        .At(kLance, kMenuRow, 1, 2)
                                        .At(kLance, kMenuRow, 0, 1)
                                        .At(kLance, kMenuRow, 1, 1)
                                        .Dump("second.raw")
                                        .At(kLance, kMenuRow, 0, 1)
                                        .Dump("after.raw")
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    // The counter starts at zero, so the 1,235th generation is labelled 1234. The two blanks fill
    // the eleven characters read.
    EXPECT_EQ(Label(run.File("first.raw")), "etape1234  ");
    const Screen second = run.File("second.raw");
    // The five blanks matter: the shorter label must wipe the digits that etape1234 left behind.
    EXPECT_EQ(Label(second), "etape0     ");
    // Green from the end of "etape0" to x 317, where the longest label ends.
    for (int x = 230 + 6 * 8; x <= 317; ++x)
        for (int y = 190; y <= 197; ++y) ASSERT_EQ(Pixel(second, x, y), 2) << x << "," << y;
    // Eleven cells of 8 pixels from x 230 end at 317, so 318 is the first column the label must
    // not paint.
    EXPECT_EQ(Pixel(second, 318, 190), 0);
    // The run shows the title's frame, whose cells went on from where the title left them.
    const Screen after = run.File("after.raw");
    // x 59 lies just outside the frame and still shows the menu's brown; x 60 is the frame's first
    // column.
    EXPECT_EQ(Pixel(after, 59, 100), 6);
    EXPECT_EQ(Pixel(after, 60, 100), 0) << "the frame's border is dead";
}

// The cursor key arrives as two codes, 0 and then 72. The first run stops on the 0 and leaves 72
// waiting, so the second run needs no key of its own.
TEST(Menu, ACursorKeyStopsARunAndLeavesItsScanCodeToStopTheNext) {
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(1)
                                        .Click(kLance, kMenuRow)
                                        .Poll(9)
                                        .Key("0 72")
                                        .Poll(2)
                                        .Dump("first.raw")
                                        .Click(kLance, kMenuRow)
                                        .Dump("second.raw")
                                        .Poll(1)
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    // Label 10 means eleven generations, two more than the nine plain polls, the same offset as
    // 1,233 polls to 1,235 generations in the test above.
    EXPECT_EQ(Label(run.File("first.raw"), 7), "etape10");
    // The second run stopped after its first generation, on the waiting scan code.
    EXPECT_EQ(Label(run.File("second.raw"), 7), "etape0 ");
}

TEST(Menu, AReleaseInAGapOrOffTheRowStartsNothing) {
    testsupport::Script script;
    // Dumped as the menu first appears, before a crosshair is on it, so it serves as the clean
    // picture to compare with.
    script.EndTitleAfter(1).Dump("menu.raw");
    // The first three points fall in the gaps between captions, (2, 195) is left of cadre, and
    // (130, 150) is above lance. (172, 195) is still on the drawn word fin, which covers x 156 to
    // 179, so the area that responds is narrower than the word.
    for (auto [x, y] : {std::pair{47, 195}, {108, 195}, {153, 195}, {2, 195}, {172, 195}, {130, 150}})
        script.Click(x, y);
    // Parks the mouse at a known spot away from the captions, so the one place where the two dumps
    // may differ is known.
    script.At(300, 100, 0, 2).Dump("after.raw").Poll(1).ClickFin();
    Result run = harness::RunScript(script.Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    // No command ran, and the crosshair put back everything it covered on its way.
    const Screen menu = run.File("menu.raw"), after = run.File("after.raw");
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The crosshair is a plus with arms of three pixels: x 297 to 303 on row 100, and y 97
            // to 103 in column 300.
            const bool underPointer = (x == 300 && y >= 97 && y <= 103) || (y == 100 && x >= 297 && x <= 303);
            if (!underPointer) {
                ASSERT_EQ(Pixel(after, x, y), Pixel(menu, x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(Pixel(after, 300, 100), 15) << "the crosshair stands where the mouse rests";
}

TEST(Colours, LiveCellsAreWhiteAndTheMenuIsBrownGreenAndWhite) {
    // The png lines are spliced in as plain text between separately built scripts. The first comes
    // before any poll, so title.png shows generation 1.
    Result run = harness::RunScript(
        testsupport::Script().Text() + "png title.png\n" + testsupport::Script().EndTitleAfter(1).Text() + "png menu.png\n" +
        testsupport::Script().Poll(1).ClickFin().Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    const testsupport::RgbImage title = testsupport::ReadPng((run.dir / "title.png").string());
    const testsupport::RgbImage menu = testsupport::ReadPng((run.dir / "menu.png").string());
    ASSERT_EQ(title.width, 320);
    ASSERT_EQ(menu.height, 200);
    const Field cells = TitleGeneration(1);
    int white = 0;
    for (int x = 100; x < 220; ++x)
        for (int y = 90; y < 110; ++y)
            if (cells[x][y]) {
                ++white;
                ASSERT_EQ(title.At(x, y), (std::array<int, 3>{255, 255, 255})) << x << "," << y;
            }
    // Without this count, an empty model would let the loop pass without comparing a single pixel.
    EXPECT_GT(white, 0);
    EXPECT_EQ(title.At(10, 10), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(menu.At(10, 10), (std::array<int, 3>{170, 85, 0})) << "the field, colour 6";
    EXPECT_EQ(menu.At(5, 190), (std::array<int, 3>{0, 170, 0})) << "a caption's background, colour 2";
    // The caption's first cell starts at (5, 190), so this is column 1, row 2 of the glyph.
    EXPECT_EQ(menu.At(6, 192), (std::array<int, 3>{255, 255, 255})) << "the top of the c of cadre, colour 15";
}

// The button stays down while the mouse moves from lance to fin, so the caption under the release
// decides. Had lance started instead, the script would have run out and given status 3.
TEST(Menu, PressingOverLanceAndReleasingOverFinEndsTheProgram) {
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(1)
                                        .At(kLance, kMenuRow, 0, 2)
                                        .At(kLance, kMenuRow, 1, 2)
                                        .At(kFin, kMenuRow, 1, 2)
                                        .At(kFin, kMenuRow, 0, 1)
                                        .Text());
    EXPECT_EQ(run.exitCode, 0) << run.Summary();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

}  // namespace
