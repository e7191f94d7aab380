// The shipped patterns against what is known of them, through life-script: each opened
// at the first menu and run by "lance", its cells taken at every generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harness.hpp"
#include "support/screen_reader.hpp"
#include "support/script_builder.hpp"

namespace {

using harness::Result;
using CellSet = std::set<std::pair<int, int>>;  // (x, y)

const std::filesystem::path kLibrary = LIFE_PATTERNS_DIR;

struct Observed {
    CellSet placed;                   // at the menu, before "lance"
    std::vector<CellSet> generations;  // one a generation, in order, from early in the run
    int lastGeneration = 0;           // the generation of generations.back(), from the run's own counter
};

CellSet LiveCells(const std::vector<std::uint8_t>& cells) {
    CellSet live;
    if (cells.size() != 64000) return live;
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < 200; ++y)
            if (cells[static_cast<std::size_t>(x * 200 + y)] != 0) live.insert({x, y});
    return live;
}

// Opens NAME.rle, lets the menu place it, and runs `count` generations taking the cells
// of each; a key then stops the run, whose label tells which generation was last.
Observed OpenAndRun(const std::string& name, int count) {
    std::string script = "poll 1\nopen " + (kLibrary / (name + ".rle")).string() + "\n";
    script += testsupport::Script().EndTitleAfter(3).At(300, 195, 0, 3).Cells("placed").Click(
                  testsupport::kLance, testsupport::kMenuRow).Text();
    for (int i = 0; i < count; ++i) script += "cells g" + std::to_string(i) + "\npoll 1\n";
    script += "key 32\npoll 3\ndump end.raw\n" + testsupport::Script().ClickFin().Text();
    // The last `cells` and the key share a poll: the run stops after that generation.
    std::string::size_type last = script.rfind("poll 1\nkey 32");
    script.erase(last, 7);

    Result result = harness::RunScript(script);
    EXPECT_EQ(result.exitCode, 0) << name << ": " << result.Summary();
    Observed run;
    run.placed = LiveCells(result.File("placed"));
    for (int i = 0; i < count; ++i) run.generations.push_back(LiveCells(result.File("g" + std::to_string(i))));
    // "etape" and the counter, which starts at 0 after the first generation.
    const std::vector<std::uint8_t> end = result.File("end.raw");
    std::string label = end.size() == 64000 ? testsupport::ReadText(end.data(), 230, 190, 15, 11) : "";
    std::string digits;
    for (char c : label.substr(std::min<std::size_t>(label.size(), 5))) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    }
    EXPECT_EQ(label.rfind("etape", 0), 0u) << name << ": label " << label;
    run.lastGeneration = digits.empty() ? -1 : std::stoi(digits) + 1;
    return run;
}

CellSet Moved(const CellSet& cells, int dx, int dy) {
    CellSet moved;
    for (auto [x, y] : cells) moved.insert({x + dx, y + dy});
    return moved;
}

// The translation that takes `from` onto `to`, if one does.
std::optional<std::pair<int, int>> Translation(const CellSet& from, const CellSet& to) {
    if (from.empty() || from.size() != to.size()) return std::nullopt;
    const int dx = to.begin()->first - from.begin()->first, dy = to.begin()->second - from.begin()->second;
    if (Moved(from, dx, dy) != to) return std::nullopt;
    return std::make_pair(dx, dy);
}

struct Oscillator {
    const char* name;
    int period;  // 1 for a still life
};

TEST(Library, EachOscillatorReturnsToItsCellsAfterItsPeriodAndNotBefore) {
    for (const Oscillator& o : {Oscillator{"block", 1}, {"beehive", 1}, {"loaf", 1}, {"boat", 1}, {"tub", 1},
                                {"blinker", 2}, {"toad", 2}, {"beacon", 2}, {"pulsar", 3}, {"pentadecathlon", 15},
                                {"figure-eight", 8}, {"galaxy", 8}, {"tumbler", 14}, {"octagon-2", 5}}) {
        Observed run = OpenAndRun(o.name, o.period + 1);
        ASSERT_FALSE(run.placed.empty()) << o.name;
        const std::vector<CellSet>& g = run.generations;
        ASSERT_EQ(g.size(), static_cast<std::size_t>(o.period + 1));
        ASSERT_FALSE(g[0].empty()) << o.name;
        EXPECT_EQ(g[static_cast<std::size_t>(o.period)], g[0]) << o.name;
        for (int k = 1; k < o.period; ++k) EXPECT_NE(g[static_cast<std::size_t>(k)], g[0]) << o.name << " at " << k;
    }
}

struct Spaceship {
    const char* name;
    int period, dx, dy;  // the distance, either way, it moves in one period
};

TEST(Library, EachSpaceshipReturnsToItsShapeMovedByItsDisplacement) {
    for (const Spaceship& s : {Spaceship{"glider", 4, 1, 1}, {"lwss", 4, 2, 0}, {"mwss", 4, 2, 0}, {"hwss", 4, 2, 0}}) {
        Observed run = OpenAndRun(s.name, 2 * s.period + 1);
        const std::vector<CellSet>& g = run.generations;
        for (int start : {0, s.period}) {
            auto moved = Translation(g[static_cast<std::size_t>(start)], g[static_cast<std::size_t>(start + s.period)]);
            ASSERT_TRUE(moved) << s.name << ": not the same shape after " << s.period;
            EXPECT_EQ(std::abs(moved->first), s.dx) << s.name;
            EXPECT_EQ(std::abs(moved->second), s.dy) << s.name;
            for (int k = 1; k < s.period; ++k) {
                EXPECT_FALSE(Translation(g[static_cast<std::size_t>(start)], g[static_cast<std::size_t>(start + k)]))
                    << s.name << ": its shape again after " << k;
            }
        }
    }
}

struct Gun {
    const char* name;
    int period, from;  // sampled from generation `from` of the run, once the first glider is out
};

// Inside the gun's own box the cells repeat with the period, and outside it a glider's
// five cells more are there each period.
TEST(Library, EachGunPutsOutANewGliderEveryPeriod) {
    for (const Gun& gun : {Gun{"gosper-glider-gun", 30, 60}, Gun{"simkin-glider-gun", 120, 130}}) {
        Observed run = OpenAndRun(gun.name, gun.from + 2 * gun.period + 1);
        int x1 = 320, y1 = 200, x2 = -1, y2 = -1;
        for (auto [x, y] : run.placed) {
            x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
        }
        auto inside = [&](const CellSet& cells) {
            CellSet in;
            for (auto [x, y] : cells)
                if (x >= x1 && x <= x2 && y >= y1 && y <= y2) in.insert({x, y});
            return in;
        };
        const std::vector<CellSet>& g = run.generations;
        for (int k = 0; k <= 2; ++k) {
            const CellSet& at = g[static_cast<std::size_t>(gun.from + k * gun.period)];
            const CellSet& first = g[static_cast<std::size_t>(gun.from)];
            EXPECT_EQ(inside(at), inside(first)) << gun.name << " after " << k << " periods";
            EXPECT_EQ(at.size() - inside(at).size(), first.size() - inside(first).size() + 5u * k)
                << gun.name << ": gliders out after " << k << " periods";
        }
        for (int k = 1; k < gun.period; ++k) {
            EXPECT_NE(inside(g[static_cast<std::size_t>(gun.from + k)]), inside(g[static_cast<std::size_t>(gun.from)]))
                << gun.name << " repeats after " << k;
        }
    }
}

TEST(Library, DiehardVanishesAtGeneration130) {
    Observed run = OpenAndRun("diehard", 140);
    ASSERT_GT(run.lastGeneration, 0);
    const int first = run.lastGeneration - static_cast<int>(run.generations.size()) + 1;  // of generations[0]
    ASSERT_LT(first, 129);
    auto at = [&](int generation) { return run.generations.at(static_cast<std::size_t>(generation - first)); };
    EXPECT_FALSE(at(129).empty());
    EXPECT_TRUE(at(130).empty());
    EXPECT_TRUE(at(run.lastGeneration).empty());
    for (int g = first; g < 130; ++g) EXPECT_FALSE(at(g).empty()) << "empty at " << g;
}

TEST(Library, EveryShippedFileOpensWithNameAndOneLineComment) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kLibrary)) {
        ++files;
        std::string text;
        {
            std::ifstream in(entry.path());
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        EXPECT_EQ(entry.path().extension(), ".rle");
        EXPECT_EQ(text.rfind("#N ", 0), 0u) << entry.path();
        EXPECT_NE(text.find("\n#C "), std::string::npos) << entry.path();
        Result run = harness::RunScript("poll 1\nopen " + entry.path().string() + "\n" +
                                        testsupport::Script().EndTitleAfter(3).At(300, 195, 0, 3).ClickFin().Text());
        EXPECT_EQ(run.exitCode, 0) << entry.path() << ": " << run.Summary();
        EXPECT_EQ(run.err, "") << entry.path();
    }
    EXPECT_GE(files, 20);
}

}  // namespace
