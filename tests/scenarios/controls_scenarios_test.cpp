// `step`, `reset`, `random` and `status` end to end: the frame's count after every kind of
// event, requests made in the middle of the title, a run, drawing or a drag and taken once
// the menu is back, one line with the patterns in the order made, the cap, the soup a seed
// gives, and the two mends (a counter past the old wrap, dessine after a run).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "harness.hpp"
#include "support/screen_reader.hpp"
#include "support/script_builder.hpp"

namespace {

using harness::Pixel;
using harness::Result;
using testsupport::kCadre;
using testsupport::kDessine;
using testsupport::kLance;
using testsupport::kMenuRow;
using Files = std::map<std::string, std::string>;
using Cells = std::vector<std::uint8_t>;

struct Frame {
    int x1, y1, x2, y2;
};
constexpr Frame kTitleFrame = {60, 60, 260, 140};
constexpr Frame kWholeField = {0, 0, 319, 189};

// The pointer rests on the text row, away from the field, while the program is judged.
constexpr int kRestX = 300, kRestY = 195;

const Files kPatterns = {
    {"glider.rle", "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"},
    {"blinker.cells", "OOO\n"},
};

Result RunWith(const Files& files, const std::string& script) {
    harness::Options options;
    options.prepare = [&](const std::filesystem::path& dir) {
        for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    return harness::Run(script, options);
}

struct Count {
    unsigned long long generation = 0;
    long long population = -1;
};

// The one line `status` writes, read back; a line of any other shape fails the test.
Count ReadStatus(const Result& run, const std::string& file) {
    const std::vector<std::uint8_t> bytes = run.File(file);
    const std::string text(bytes.begin(), bytes.end());
    Count count;
    char end = 0;
    int read = std::sscanf(text.c_str(), "generation %llu, population %lld%c", &count.generation, &count.population, &end);
    EXPECT_TRUE(read == 3 && end == '\n' && text == "generation " + std::to_string(count.generation) +
                                                    ", population " + std::to_string(count.population) + "\n")
        << file << " holds \"" << text << "\"";
    return count;
}

long long Population(const Cells& cells, const Frame& f) {
    long long live = 0;
    for (int x = f.x1; x <= f.x2; ++x)
        for (int y = f.y1; y <= f.y2; ++y) live += cells.at(static_cast<std::size_t>(x * 200 + y)) != 0;
    return live;
}

// The soup a seed gives in a frame's interior, from a generator written here again.
Cells Soup(std::uint64_t seed, const Frame& f) {
    Cells cells(64000, 0);
    std::uint64_t state = seed, bits = 0;
    int left = 0;
    for (int x = f.x1 + 1; x < f.x2; ++x) {
        for (int y = f.y1 + 1; y < f.y2; ++y) {
            if (left == 0) {
                state += 0x9E3779B97F4A7C15u;
                std::uint64_t z = state;
                z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
                z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
                bits = z ^ (z >> 31);
                left = 64;
            }
            --left;
            cells[static_cast<std::size_t>(x * 200 + y)] = static_cast<std::uint8_t>((bits >> left) & 1);
        }
    }
    return cells;
}

// A frame dragged out with "cadre", pausing at each corner.
testsupport::Script& Cadre(testsupport::Script& s, const Frame& f) {
    return s.Click(kCadre, kMenuRow).At(f.x1, f.y1, 0, 2).At(f.x1, f.y1, 1, 2).At(f.x2, f.y2, 1, 2).At(f.x2, f.y2, 0, 2);
}

TEST(Status, TheCountAfterEveryKindOfEvent) {
    testsupport::Script s;
    s.EndTitleAfter(5).At(kRestX, kRestY, 0, 2).Status("title.txt").Cells("title.cells");
    s.Open("glider.rle").At(kRestX, kRestY, 0, 2).Status("pattern.txt");
    s.Random(1).At(kRestX, kRestY, 0, 2).Status("random.txt").Cells("random.cells");
    s.Step().At(kRestX, kRestY, 0, 2).Status("step.txt").Cells("step.cells");
    s.Click(kDessine, kMenuRow).Click(100, 100).At(100, 100, 2, 2).At(kRestX, kRestY, 0, 2);
    s.Status("draw.txt").Cells("draw.cells");
    s.Click(kLance, kMenuRow).Poll(9).Key("27").Poll(2).At(kRestX, kRestY, 0, 2).Status("run.txt");
    s.Reset().At(kRestX, kRestY, 0, 2).Status("reset.txt").Cells("reset.cells");
    Cadre(s, {100, 40, 150, 90}).At(kRestX, kRestY, 0, 2).Status("cadre.txt");
    Result run = RunWith(kPatterns, s.ClickFin().Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();

    const Cells soup = Soup(1, kWholeField);
    const Cells stepped = run.File("step.cells"), drawn = run.File("draw.cells");
    ASSERT_EQ(run.File("random.cells"), soup) << "the whole field's interior, from the seed";
    ASSERT_EQ(drawn.size(), 64000u);
    EXPECT_NE(drawn.at(100 * 200 + 100), stepped.at(100 * 200 + 100)) << "the click flipped a cell";
    struct Case {
        const char* file;
        unsigned long long generation;
        long long population;
    };
    const Case cases[] = {
        {"title.txt", 5, Population(run.File("title.cells"), kTitleFrame)},
        {"pattern.txt", 0, 5},
        {"random.txt", 0, Population(soup, kWholeField)},
        {"step.txt", 1, Population(stepped, kWholeField)},
        {"draw.txt", 1, Population(drawn, kWholeField)},  // drawing changes cells, not the count
        {"run.txt", 1 + 11, -1},
        {"reset.txt", 0, Population(soup, kWholeField)},
        {"cadre.txt", 0, 0},
    };
    for (const Case& c : cases) {
        const Count count = ReadStatus(run, c.file);
        EXPECT_EQ(count.generation, c.generation) << c.file;
        if (c.population >= 0) {
            EXPECT_EQ(count.population, c.population) << c.file;
        }
    }
    EXPECT_EQ(run.File("reset.cells"), soup) << "the start point was taken at the step, before the drawing";
}

TEST(Requests, MadeDuringTheTitleARunDrawingOrADragTheyAreTakenOnceTheMenuIsBack) {
    struct Case {
        const char* moment;
        std::string script;
        unsigned long long during, after;
    };
    const std::string rest = testsupport::Script().At(kRestX, kRestY, 0, 2).Status("after.txt").ClickFin().Text();
    const Case cases[] = {
        // Five generations of the title, the step made at the third poll.
        {"the title",
         testsupport::Script().Poll(2).Step().Poll(2).Status("during.txt").At(0, 0, 1, 1).At(0, 0, 0, 1).Text(), 5,
         5 + 1},
        // The title's three generations, then a run of seven: the count goes on from the title's.
        {"a run",
         testsupport::Script()
             .EndTitleAfter(3)
             .Click(kLance, kMenuRow)
             .Poll(3)
             .Step()
             .Poll(2)
             .Status("during.txt")
             .Key("27")
             .Poll(2)
             .Text(),
         3 + 7, 3 + 7 + 1},
        {"drawing",
         testsupport::Script()
             .EndTitleAfter(3)
             .Click(kDessine, kMenuRow)
             .At(100, 100, 0, 2)
             .Step()
             .At(100, 100, 0, 2)
             .Status("during.txt")
             .At(100, 100, 2, 2)
             .Text(),
         3, 3 + 1},
        // "cadre" sets the count to 0 when it returns: the step, taken after, makes it 1.
        {"a drag",
         testsupport::Script()
             .EndTitleAfter(3)
             .Click(kCadre, kMenuRow)
             .At(100, 40, 0, 2)
             .At(100, 40, 1, 2)
             .Step()
             .At(150, 90, 1, 2)
             .Status("during.txt")
             .At(150, 90, 0, 2)
             .Text(),
         3, 1},
    };
    for (const Case& c : cases) {
        Result run = harness::RunScript(c.script + rest);
        ASSERT_EQ(run.exitCode, 0) << c.moment << ": " << run.Summary();
        EXPECT_EQ(ReadStatus(run, "during.txt").generation, c.during) << c.moment << ": not taken yet";
        EXPECT_EQ(ReadStatus(run, "after.txt").generation, c.after) << c.moment << ": taken at the menu";
    }
}

TEST(Requests, PatternsAndRequestsWaitInOneLineInTheOrderMadeOneTakenAPoll) {
    // All made at the run's fifth poll: the glider, a step, the blinker (which takes the
    // glider's place at the end of the line) and a random fill.
    testsupport::Script s;
    s.EndTitleAfter(3).Click(kLance, kMenuRow).Poll(3);
    s.Open("glider.rle").Step().Open("blinker.cells").Random(9).Key("27").Poll(2);
    for (const char* taken : {"0", "1", "2", "3", "4"}) {
        s.Status(std::string("after") + taken + ".txt").Cells(std::string("after") + taken + ".cells").Poll(1);
    }
    Result run = RunWith(kPatterns, s.At(kRestX, kRestY, 0, 2).ClickFin().Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    struct Case {
        const char* what;
        unsigned long long generation;
        long long population;
    };
    const Cells soup = Soup(9, kWholeField);
    const Case cases[] = {
        {"the menu's first poll, before anything is taken", 3 + 5, -1},
        {"the step", 3 + 5 + 1, -1},
        {"the blinker, in the whole field", 0, 3},
        {"the random fill, over the blinker's frame", 0, Population(soup, kWholeField)},
        {"nothing more: the glider left the line", 0, Population(soup, kWholeField)},
    };
    for (int i = 0; i < 5; ++i) {
        const Count count = ReadStatus(run, "after" + std::to_string(i) + ".txt");
        EXPECT_EQ(count.generation, cases[i].generation) << cases[i].what;
        if (cases[i].population >= 0) {
            EXPECT_EQ(count.population, cases[i].population) << cases[i].what;
        }
    }
    const Cells blinker = run.File("after2.cells");
    ASSERT_EQ(blinker.size(), 64000u);
    for (int x = 158; x <= 160; ++x) EXPECT_EQ(blinker.at(x * 200 + 94), 1) << "the blinker is centred, " << x;
    EXPECT_EQ(run.File("after4.cells"), soup);
    EXPECT_EQ(run.err, "");
}

TEST(Requests, TwoHundredFiftySixWaitAndOneMoreIsDroppedWithAWord) {
    testsupport::Script s;
    s.Poll(1);
    for (int n = 0; n < 257; ++n) s.Step();
    s.Poll(1).At(0, 0, 1, 1).At(0, 0, 0, 1);  // three generations of the title
    s.At(kRestX, kRestY, 0, 300).Status("after.txt").ClickFin();
    Result run = harness::RunScript(s.Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    EXPECT_EQ(run.err, "too many requests waiting\n");
    EXPECT_EQ(ReadStatus(run, "after.txt").generation, 3u + 256u);
}

TEST(RandomFill, ASeedGivesTheSameSoupWhereverAndWheneverItIsAsked) {
    const Frame frame = {100, 40, 150, 90};
    for (unsigned long long seed : {0ull, 42ull, 18'446'744'073'709'551'615ull}) {
        testsupport::Script s;
        Cadre(s.EndTitleAfter(3), frame).At(kRestX, kRestY, 0, 2);
        s.Random(seed).At(kRestX, kRestY, 0, 2).Cells("first.cells").Dump("first.raw");
        s.Click(kLance, kMenuRow).Poll(20).Key("27").Poll(2);  // the soup runs away
        s.Random(seed).At(kRestX, kRestY, 0, 2).Cells("again.cells").Status("again.txt");
        Result run = harness::RunScript(s.ClickFin().Text());
        ASSERT_EQ(run.exitCode, 0) << run.Summary();
        const Cells soup = Soup(seed, frame), first = run.File("first.cells"), again = run.File("again.cells");
        // The next grid's border cells were never written: after the run's odd or even
        // number of steps the border is each buffer's own, which cadre left dead.
        EXPECT_EQ(first, soup) << "seed " << seed;
        EXPECT_EQ(again, soup) << "seed " << seed << ", after a run";
        const std::vector<std::uint8_t> screen = run.File("first.raw");
        for (int x = frame.x1; x <= frame.x2; ++x)
            for (int y = frame.y1; y <= frame.y2; ++y)
                ASSERT_EQ(Pixel(screen, x, y), soup.at(x * 200 + y)) << "shown, at " << x << "," << y;
        EXPECT_EQ(ReadStatus(run, "again.txt").generation, 0u);
        if (seed == 0) {
            const int expected[] = {1, 1, 1, 0, 0, 0, 1, 0};
            for (int k = 0; k < 8; ++k) EXPECT_EQ(first.at(101 * 200 + 41 + k), expected[k]) << "cell " << k;
        }
    }
}

TEST(Mends, ARunPastTheOldWrapShowsItsCountAndDessineAfterItShowsOnlyTheReadout) {
    testsupport::Script s;
    Cadre(s.EndTitleAfter(3), {10, 10, 30, 30});
    s.Random(5).At(kRestX, kRestY, 0, 2);
    s.Click(kLance, kMenuRow).Poll(32767).Key("27").Poll(2).At(200, 150, 0, 2);  // the pointer off the label
    s.Dump("run.raw").Status("run.txt");
    s.Click(kDessine, kMenuRow).At(184, 100, 0, 2).Dump("readout.raw").At(184, 100, 2, 2);
    Result run = harness::RunScript(s.At(kRestX, kRestY, 0, 2).ClickFin().Text());
    ASSERT_EQ(run.exitCode, 0) << run.Summary();
    const std::vector<std::uint8_t> ran = run.File("run.raw"), readout = run.File("readout.raw");
    EXPECT_EQ(testsupport::ReadText(ran.data(), 230, 190, 15, 11), "etape32768 ") << "where it once read etape-32768";
    EXPECT_EQ(ReadStatus(run, "run.txt").generation, 32767u + 2u);
    EXPECT_EQ(testsupport::ReadText(readout.data(), 210, 190, 15, 10), "x:184y:100");
    for (int x = 290; x <= 319; ++x)
        for (int y = 190; y <= 199; ++y) ASSERT_EQ(Pixel(readout, x, y), 0) << "beside the read-out, " << x << "," << y;
}

}  // namespace
