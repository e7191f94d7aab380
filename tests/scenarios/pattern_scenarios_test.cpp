// `open` and `save` end to end: where each format's pattern lands, at the first menu and
// after "cadre", when one is offered during a run, what a refusal leaves, and what is saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harness.hpp"
#include "support/script_builder.hpp"

namespace {

using harness::Pixel;
using harness::Result;
using testsupport::kCadre;
using testsupport::kLance;
using testsupport::kMenuRow;
using Files = std::map<std::string, std::string>;
using CellSet = std::set<std::pair<int, int>>;  // (x, y)

// Writes the named files into the run's folder through `prepare`, then runs the script there. The
// lambda holds `files` by reference, which is enough because the call to `harness::Run` ends
// before `files` goes out of scope.
Result RunWith(const Files& files, const std::string& script) {
    harness::Options options;
    options.prepare = [&](const std::filesystem::path& dir) {
        for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    return harness::Run(script, options);
}

// The bytes are stored column by column, 200 to a column, so (158, 94) is byte 158 * 200 + 94 =
// 31694. `at` throws on a file that is missing bytes, so a short or empty one cannot pass for a
// field without live cells.
CellSet LiveCells(const std::vector<std::uint8_t>& cells) {
    CellSet live;
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 200; ++y)
            if (cells.at(static_cast<std::size_t>(x * 200 + y)) != 0) live.insert({x, y});
    return live;
}

// The screen's colour-1 pixels in the field, which must be exactly the live cells shown.
CellSet WhitePixels(const std::vector<std::uint8_t>& screen) {
    // Rows 190 to 199 hold the captions and are left out, so that text in colour 1 could not be
    // counted as cells.
    CellSet white;
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 190; ++y)
            if (Pixel(screen, x, y) == 1) white.insert({x, y});
    return white;
}

// Shifts without clipping at the field's edges. Tests use it to turn a pattern drawn from (0, 0)
// into the cells expected on the field.
CellSet Moved(const CellSet& cells, int dx, int dy) {
    CellSet moved;
    for (auto [x, y] : cells) moved.insert({x + dx, y + dy});
    return moved;
}

// Counted from the top left corner of its 3 x 3 box, so an expected position is just the offset of
// that corner.
const CellSet kGlider = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
// The same five cells in four notations. The two `#Life` files count from -1, and the tests expect
// them where the others land, so it is the pattern's box that is centred and not the file's own
// origin.
const Files kGliders = {
    {"glider.rle", "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"},
    {"glider.cells", "!Name: Glider\n.O.\n..O\nOOO\n"},
    {"glider.lif", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n"},
    {"glider105.lif", "#Life 1.05\n#D Glider\n#P -1 -1\n.*.\n..*\n***\n"},
};

// The pointer rests on the text row, away from the field, while the screen is judged.
constexpr int kRestX = 300, kRestY = 195;

// The file is opened during the title, before there is a menu to place it at, so this also covers
// a pattern that has to wait. Each round writes all four files but opens one.
TEST(OpenPattern, EachFormatIsCentredInTheWholeFieldAtTheFirstMenu) {
    for (const auto& [file, bytes] : kGliders) {
        Result run = RunWith(kGliders, testsupport::Script()
                                           .Poll(1)
                                           .Text() +
                                           "open " + file + "\n" +
                                           testsupport::Script()
                                               .EndTitleAfter(3)
                                               .At(kRestX, kRestY, 0, 3)
                                               .Dump("placed.raw")
                                               .Cells("placed.cells")
                                               .ClickFin()
                                               .Text());
        ASSERT_EQ(run.exitCode, 0) << file << ": " << run.Summary();
        // The field's interior is 318 x 188: the 3 x 3 box at column 1 + 157, row 1 + 92.
        const CellSet expected = Moved(kGlider, 158, 93);
        // With the corner at (158, 93), the cells are (159, 93), (160, 94) and (158, 95) to (160,
        // 95).
        EXPECT_EQ(LiveCells(run.File("placed.cells")), expected) << file;
        const std::vector<std::uint8_t> screen = run.File("placed.raw");
        EXPECT_EQ(WhitePixels(screen), expected) << file;
        // Together with the white pixels checked above, this count leaves no room for a third
        // colour: 60,800 pixels in 190 rows, 5 white and 60,795 black.
        int black = 0;
        for (int x = 0; x < 320; ++x)
            for (int y = 0; y < 190; ++y) black += Pixel(screen, x, y) == 0;
        EXPECT_EQ(black, 320 * 190 - 5) << file << ": the whole field is the frame";
        EXPECT_EQ(Pixel(screen, 5, 192), 2) << file << ": the captions stay";
    }
}

// A cadre of (100,40)-(150,90) and then a pattern: kept when the pattern fits its interior.
TEST(OpenPattern, AfterCadreThePatternGoesInTheFrameWhenItFitsElseTheWholeField) {
    struct Case {
        int x2, y2;  // the frame's far corner
        bool fits;
    };
    // The near corner stays at (100, 40) and the border takes one pixel on each side. A far x of
    // 104 leaves 3 columns, just enough for the glider, and 103 leaves 2. A far y of 43 leaves 2
    // rows, so either dimension alone can send the pattern to the whole field.
    for (const Case& c : {Case{150, 90, true}, Case{104, 90, true}, Case{103, 90, false}, Case{150, 43, false}}) {
        for (const auto& [file, bytes] : kGliders) {
            // The frame is drawn as a drag: the pointer goes to the near corner, presses, moves to
            // the far corner with the button held, and releases. The `open` comes after that, so
            // the frame already exists when the pattern is placed.
            Result run = RunWith(kGliders, testsupport::Script()
                                               .EndTitleAfter(3)
                                               .Click(kCadre, kMenuRow)
                                               .At(100, 40, 0, 2)
                                               .At(100, 40, 1, 2)
                                               .At(c.x2, c.y2, 1, 2)
                                               .At(c.x2, c.y2, 0, 2)
                                               .Text() +
                                               "open " + file + "\n" +
                                               testsupport::Script()
                                                   .At(kRestX, kRestY, 0, 3)
                                                   .Dump("placed.raw")
                                                   .Cells("placed.cells")
                                                   .ClickFin()
                                                   .Text());
            ASSERT_EQ(run.exitCode, 0) << run.Summary();
            // The interior's size, borders excluded. For the far corner (150, 90) both are 49, and
            // (49 - 3) / 2 = 23 puts the glider's box at (124, 64). For (104, 90) the width is 3,
            // the offset 0, and the box starts at column 101.
            const int w = c.x2 - 100 - 1, h = c.y2 - 40 - 1;
            const CellSet expected =
                c.fits ? Moved(kGlider, 101 + (w - 3) / 2, 41 + (h - 3) / 2) : Moved(kGlider, 158, 93);
            EXPECT_EQ(LiveCells(run.File("placed.cells")), expected)
                << file << " in a frame to " << c.x2 << "," << c.y2;
            const std::vector<std::uint8_t> screen = run.File("placed.raw");
            EXPECT_EQ(WhitePixels(screen), expected);
            // This pixel lies just outside the drawn frame. It keeps the outside colour 6 if the
            // frame was kept, and turns black if the whole field became the frame.
            EXPECT_EQ(Pixel(screen, 99, 40), c.fits ? 6 : 0) << "left of the frame";
            // Black in both outcomes, as the corner of the drawn frame or as a part of the whole
            // field.
            EXPECT_EQ(Pixel(screen, 100, 40), 0);
        }
    }
}

TEST(OpenPattern, APatternOfferedDuringARunIsPlacedWhenTheMenuIsBackAndLanceRunsIt) {
    const Files files = {{"blinker.cells", "OOO\n"}};
    // The `open` falls between two stretches of the first run. One set of cells is taken before
    // the key stops that run and one after the menu is back, which brackets the moment of placing.
    // The second "lance" then runs what was placed.
    Result run = RunWith(files, testsupport::Script()
                                    .EndTitleAfter(3)
                                    .Click(kLance, kMenuRow)
                                    .Poll(5)
                                    .Text() +
                                    "open blinker.cells\n" +
                                    testsupport::Script()
                                        .Poll(5)
                                        .Cells("running.cells")
                                        .Key("32")
                                        .At(kRestX, kRestY, 0, 5)
                                        .Cells("placed.cells")
                                        .Click(kLance, kMenuRow)
                                        .Key("32")
                                        .Poll(4)
                                        .Cells("ran.cells")
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    // The blinker's box is 3 x 1, so it starts at column 1 + (318 - 3) / 2 = 158 and row 1 + (188
    // - 1) / 2 = 94. The upright phase turns about the middle cell, (159, 94).
    const CellSet across = {{158, 94}, {159, 94}, {160, 94}}, down = {{159, 93}, {159, 94}, {159, 95}};
    EXPECT_NE(LiveCells(run.File("running.cells")), across) << "not placed while the title's cells still run";
    EXPECT_EQ(LiveCells(run.File("placed.cells")), across);
    // Period 2: whatever odd number of generations the run made, it stands upright.
    const CellSet ran = LiveCells(run.File("ran.cells"));
    // Either phase passes, since the script counts polls and not generations. Cells left over from
    // the title, or a blinker placed twice, would match neither.
    EXPECT_TRUE(ran == down || ran == across);
    EXPECT_EQ(ran.size(), 3u);
}

TEST(OpenPattern, ARefusedPatternChangesNothingAndKeepsTheOneWaiting) {
    const Files files = {{"glider.rle", kGliders.at("glider.rle")},
                         {"bad.rle", "x = 3, y = 3\nbo$2bq$3o!\n"},
                         {"blinker.cells", "OOO\n"}};
    // The scripts differ only in the lines passed as `opens`, with the same polls and pointer
    // positions around them. Passing none gives the reference run, against which a refusal can be
    // compared byte for byte.
    auto script = [](const std::string& opens) {
        return testsupport::Script().EndTitleAfter(3).At(kRestX, kRestY, 0, 3).Text() + opens +
               testsupport::Script().At(kRestX, kRestY, 0, 3).Dump("s.raw").Cells("s.cells").ClickFin().Text();
    };
    Result plain = RunWith(files, script(""));
    // The bad byte comes after a valid header and a complete first row, so cells placed while the
    // file was still being parsed would show up in the comparison.
    Result refused = RunWith(files, script("open bad.rle\n"));
    ASSERT_EQ(plain.exitCode, 0) << plain.Summary();
    // A file that can be read but holds no valid pattern costs only a message: the run goes on to
    // "fin" and ends with 0.
    ASSERT_EQ(refused.exitCode, 0) << refused.Summary();
    EXPECT_EQ(refused.err, "bad.rle:2: unexpected 'q' in the RLE body (only counts, 'b', 'o', '$' and '!')\n");
    EXPECT_EQ(refused.File("s.raw"), plain.File("s.raw"));
    EXPECT_EQ(refused.File("s.cells"), plain.File("s.cells"));
    // The rule is refused although the cells below it are well formed. The reference run still
    // serves here, because neither the screen nor the cells depend on which files lie in the
    // folder.
    Result wrongRule = RunWith({{"bad.lif", "#Life 1.05\n#R 34/3\n*\n"}}, script("open bad.lif\n"));
    ASSERT_EQ(wrongRule.exitCode, 0) << wrongRule.Summary();
    EXPECT_EQ(wrongRule.err, "bad.lif:2: the rule \"34/3\" is not Life's (23/3)\n");
    EXPECT_EQ(wrongRule.File("s.raw"), plain.File("s.raw"));
    EXPECT_EQ(wrongRule.File("s.cells"), plain.File("s.cells"));

    // Offered during the title: the newer good one replaces the older, a refused one replaces nothing.
    Result kept = RunWith(files, "poll 1\nopen blinker.cells\nopen glider.rle\nopen bad.rle\n" +
                                     testsupport::Script()
                                         .EndTitleAfter(3)
                                         .At(kRestX, kRestY, 0, 3)
                                         .Cells("s.cells")
                                         .ClickFin()
                                         .Text());
    ASSERT_EQ(kept.exitCode, 0) << kept.Summary();
    // The glider's place tells the three files apart: a blinker would lie on row 94 alone, and a
    // waiting pattern dropped by the last refusal would leave the title's cells.
    EXPECT_EQ(LiveCells(kept.File("s.cells")), Moved(kGlider, 158, 93));
}

// Unlike a malformed pattern, a file that cannot be read stops the script at its `open` line. The
// long poll after it leaves plenty of script, so the status cannot come from running out, which
// gives 3.
TEST(OpenPattern, AFileThatCannotBeReadEndsTheRunWithStatus2) {
    for (const char* name : {"missing.rle", "folder"}) {
        harness::Options options;
        options.prepare = [](const std::filesystem::path& dir) { std::filesystem::create_directory(dir / "folder"); };
        Result run = harness::Run(std::string("poll 2\nopen ") + name + "\npoll 1000\n", options);
        EXPECT_EQ(run.exitCode, 2) << run.Summary();
        // Only the start of the message is compared, because the reason that follows is not the
        // same for a missing file and for a folder.
        EXPECT_EQ(run.err.rfind(std::string("script.txt:2: cannot read \"") + name + "\": ", 0), 0u) << run.err;
    }
}

// A looping link is said in the system's words, the same on every build.
TEST(OpenPattern, ALoopingLinkIsSaidAsOne) {
    harness::Options options;
    // The link names itself. Creating it works because a link's target is not looked up until
    // something opens it.
    options.prepare = [](const std::filesystem::path& dir) { std::filesystem::create_symlink("loop", dir / "loop"); };
    Result run = harness::Run("poll 2\nopen loop\npoll 1000\n", options);
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    EXPECT_EQ(run.err, "script.txt:2: cannot read \"loop\": Too many levels of symbolic links\n");
}

// A FIFO that no process writes to is read at once, and is empty: never waited on.
TEST(OpenPattern, AFifoWithoutAWriterIsEmptyAtOnce) {
    harness::Options options;
    options.prepare = [](const std::filesystem::path& dir) { ASSERT_EQ(mkfifo((dir / "ff").c_str(), 0644), 0); };
    Result run = harness::Run("poll 2\nopen ff\npoll 1\n", options);
    // Status 3 shows that the script went on past the `open`: the empty content is refused like
    // any other file that is no pattern, and the script then runs out of polls.
    EXPECT_EQ(run.exitCode, 3) << run.Summary();
    EXPECT_EQ(run.err.rfind("ff: not a pattern file: ", 0), 0u) << run.err;
}

TEST(SavePattern, WritesTheFrameAsRleThatOpensAsTheSameCells) {
    const Files files = {{"glider.rle", kGliders.at("glider.rle")}};
    // Saves at three moments: during the title with the glider still waiting, at the menu once it
    // is placed, and after a run. The last file is opened again at once, so that its cells can be
    // compared with those it was saved from.
    Result run = RunWith(files, testsupport::Script().Poll(1).Text() + "open glider.rle\nsave before.rle\n" +
                                    testsupport::Script()
                                        .EndTitleAfter(3)
                                        .At(kRestX, kRestY, 0, 3)
                                        .Text() +
                                    "save placed.rle\n" +
                                    testsupport::Script()
                                        .Click(kLance, kMenuRow)
                                        .Key("32")
                                        .Poll(8)
                                        .At(kRestX, kRestY, 0, 3)
                                        .Cells("ran.cells")
                                        .Text() +
                                    "save ran.rle\nopen ran.rle\n" +
                                    testsupport::Script()
                                        .At(kRestX, kRestY, 0, 3)
                                        .Cells("reopened.cells")
                                        .ClickFin()
                                        .Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    auto text = [&](const char* name) {
        std::vector<std::uint8_t> bytes = run.File(name);
        return std::string(bytes.begin(), bytes.end());
    };
    // The file holds the 3 x 3 box around the live cells, not the 318 x 188 interior, and it has
    // no `#N` line although the opened file had one.
    EXPECT_EQ(text("placed.rle"), "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
    // During the title, the frame is the title's, and its cells are the title's.
    EXPECT_EQ(text("before.rle").rfind("x = ", 0), 0u);
    // A waiting pattern is not what `save` writes: it takes the cells in the frame at that moment.
    EXPECT_NE(text("before.rle"), text("placed.rle"));
    // After a run, the glider has moved; saved and opened again it is the same cells,
    // centred again in the same frame.
    const CellSet ran = LiveCells(run.File("ran.cells")), reopened = LiveCells(run.File("reopened.cells"));
    // Both sizes are asserted before `begin()` is used below, which an empty set would not allow.
    ASSERT_EQ(ran.size(), 5u);
    ASSERT_EQ(reopened.size(), 5u);
    // The sets are ordered by x first, so the first cell gives the leftmost column but not the top
    // row. In the glider's first phase it is (0, 2), while the top row is 0. The rows therefore
    // need a search of their own, started from 1000, above the highest row, 199.
    const int dx = reopened.begin()->first - ran.begin()->first;  // the leftmost columns
    int minRan = 1000, minReopened = 1000;
    for (auto [x, y] : ran) minRan = std::min(minRan, y);
    for (auto [x, y] : reopened) minReopened = std::min(minReopened, y);
    // Equal after one shift of the whole set, so the shape and its orientation survived the round
    // trip, wherever each copy lies.
    EXPECT_EQ(Moved(ran, dx, minReopened - minRan), reopened);
}

TEST(SavePattern, AnEmptyFrameAndAnUnwritableFile) {
    // A single click after "cadre", without a drag, makes a frame with no live cells in it. The
    // good save comes first, because the failing one ends the run.
    Result run = harness::RunScript(testsupport::Script()
                                        .EndTitleAfter(3)
                                        .Click(kCadre, kMenuRow)
                                        .Click(100, 100)
                                        .Text() +
                                    "save empty.rle\nsave no/such/folder.rle\npoll 100\n");
    EXPECT_EQ(run.exitCode, 2) << run.Summary();
    const std::vector<std::uint8_t> empty = run.File("empty.rle");
    // An empty frame is still saved as a complete pattern file, with a zero size and the closing
    // `!`.
    EXPECT_EQ(std::string(empty.begin(), empty.end()), "x = 0, y = 0, rule = B3/S23\n!\n");
    // The line number is left open, since it depends on how many lines the script builder wrote
    // before the `save`.
    EXPECT_EQ(run.err.rfind("script.txt:", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(": cannot write \"no/such/folder.rle\": No such file or directory"), std::string::npos)
        << run.err;
}

}  // namespace
