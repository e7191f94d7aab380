// Every path of the step and the frame copy against the plain walks, on each path this
// CPU can run. In-process: random cells in both grids, random screens and a table of
// random frames, compared byte for byte in both grids and on the whole screen. Through
// the whole program: one script that runs the title, chooses frames, draws (on the
// frame's border too), runs, draws again into what a run left, places a pattern and runs
// it, with the cells and the screen written out at polls during every run; each path's
// files must equal the walks'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "life/engine.hpp"
#include "life/reference.hpp"
#include "support/engine_frames.hpp"
#include "support/engine_runs.hpp"
#include "support/files.hpp"
#include "support/program_run.hpp"
#include "support/script_builder.hpp"
#include "support/shell_fixture.hpp"

namespace life {
// Test names and messages show the path's name.
void PrintTo(Path path, std::ostream* out) { *out << PathName(path); }
}  // namespace life

namespace {

using testsupport::Describe;
using testsupport::Fill;
using testsupport::Frame;
using testsupport::FrameTable;

// "" when equal, else where the first difference is.
std::string Compare(const char* what, const std::uint8_t* expected, const std::uint8_t* actual, std::size_t size,
                    bool grid) {
    for (std::size_t i = 0; i < size; ++i) {
        if (expected[i] == actual[i]) continue;
        std::ostringstream out;
        const std::size_t x = grid ? i / 200 : i % 320, y = grid ? i % 200 : i / 320;
        out << what << " differs first at (" << x << ", " << y << "): walk " << int{expected[i]} << ", path "
            << int{actual[i]};
        return out.str();
    }
    return "";
}

class EnginePathTest : public ShellTest, public ::testing::WithParamInterface<life::Path> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (!life::PathAvailable(GetParam())) {
            GTEST_SKIP() << "this CPU cannot run the " << life::PathName(GetParam()) << " path";
        }
        ASSERT_TRUE(life::ForcePath(GetParam()));
    }

    // One step and one copy by the walks on copies of the grids and the screen, then by
    // the path on the originals (StepGeneration and ShowRegion, or a run's generation
    // when `run` says whether it is a run's first); "" when every byte agrees.
    enum class Way { StepThenShow, FirstOfRun, LaterInRun };
    std::string StepAndShowAgree(Way way = Way::StepThenShow) {
        life::CellGrid walkA = a, walkB = b;
        const std::vector<std::uint8_t> screenBefore = ScreenSnapshot();
        const bool aCurrent = life::CurrentGrid == &a;
        life::CurrentGrid = aCurrent ? &walkA : &walkB;
        life::NextGrid = aCurrent ? &walkB : &walkA;
        life::ReferenceStepGeneration();
        life::ReferenceShowRegion();
        const bool walkSwapped = life::CurrentGrid == (aCurrent ? &walkB : &walkA);
        const std::vector<std::uint8_t> walkScreen = ScreenSnapshot();

        std::memcpy(screen::ScreenBase, screenBefore.data(), screenBefore.size());
        life::CurrentGrid = aCurrent ? &a : &b;
        life::NextGrid = aCurrent ? &b : &a;
        if (way == Way::StepThenShow) {
            life::StepGeneration();
            life::ShowRegion();
        } else {
            life::RunGeneration(way == Way::FirstOfRun);
        }
        if (!walkSwapped || life::CurrentGrid != (aCurrent ? &b : &a) || life::NextGrid != (aCurrent ? &a : &b)) {
            return "the handles were not exchanged";
        }
        for (const std::string& fault :
             {Compare("grid a", walkA.data(), a.data(), a.size(), true),
              Compare("grid b", walkB.data(), b.data(), b.size(), true),
              Compare("the screen", walkScreen.data(), screen::ScreenBase, walkScreen.size(), false)}) {
            if (!fault.empty()) return fault;
        }
        return "";
    }

    // Each frame of the table once, its grids and screen filled from `seed`, done `way`.
    void EachFrameOfTheTableAgrees(unsigned seed, Way way) {
        const std::vector<Frame> frames = FrameTable();
        std::mt19937_64 rng(seed);
        for (std::size_t n = 0; n < frames.size(); ++n) {
            SetFrame(frames[n]);
            const int kind = static_cast<int>(n % 4);
            Fill(rng, a.data(), a.size(), kind);
            Fill(rng, b.data(), b.size(), kind);
            Fill(rng, screen::ScreenBase, platform::kScreenBytes, 3);
            const std::string fault = StepAndShowAgree(way);
            ASSERT_EQ(fault, "") << Describe(frames[n]) << ", cells of kind " << kind << " (case " << n << ")";
        }
    }

    static void SetFrame(const Frame& f) { testsupport::SetLifeRegion(f); }
};

TEST_P(EnginePathTest, EveryFrameOfTheTableGivesTheWalksBytes) { EachFrameOfTheTableAgrees(77, Way::StepThenShow); }

TEST_P(EnginePathTest, RunsOfGenerationsStayWithTheWalks) {
    const Frame frames[] = {
        {0, 0, 319, 199}, {60, 60, 260, 140}, {5, 7, 9, 150}, {3, 180, 316, 199}, {100, 50, 133, 83}};
    std::mt19937_64 rng(5);
    for (const Frame& f : frames) {
        SetFrame(f);
        Fill(rng, a.data(), a.size(), 1);
        Fill(rng, b.data(), b.size(), 0);  // a different border in the other buffer
        for (int generation = 0; generation < 40; ++generation) {
            const std::string fault = StepAndShowAgree();
            ASSERT_EQ(fault, "") << Describe(f) << ", generation " << generation;
        }
    }
}

TEST_P(EnginePathTest, ARunsFirstGenerationGivesTheWalksBytesOnEveryFrameOfTheTable) {
    EachFrameOfTheTableAgrees(78, Way::FirstOfRun);
}

// Runs of generations as the run command makes them, between which the grids are
// written as the program's commands write them; after every generation both grids and
// the screen are compared, as a script's "cells" and "dump" could read them at any poll.
TEST_P(EnginePathTest, RunsInterruptedByWhatWritesTheGridsStayWithTheWalks) {
    std::mt19937_64 rng(9);
    const std::vector<testsupport::Interruption> interruptions = testsupport::RunInterruptions(rng);
    SetFrame({0, 0, 319, 199});
    Fill(rng, a.data(), a.size(), 1);
    Fill(rng, b.data(), b.size(), 0);  // a different border in the other buffer
    for (const testsupport::Interruption& interruption : interruptions) {
        interruption.write();
        for (int generation = 0; generation < 12; ++generation) {
            const std::string fault = StepAndShowAgree(generation == 0 ? Way::FirstOfRun : Way::LaterInRun);
            ASSERT_EQ(fault, "") << "after " << interruption.what << ", generation " << generation;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, EnginePathTest,
                         ::testing::Values(life::Path::Portable, life::Path::Sse2, life::Path::Avx2, life::Path::Avx512,
                                           life::Path::Simd128),
                         [](const ::testing::TestParamInfo<life::Path>& info) {
                             return std::string(life::PathName(info.param));
                         });

TEST(EnginePath, ForcingTakesOnlyWhatTheCpuCanRun) {
    std::string missing;
    for (life::Path path :
         {life::Path::Reference, life::Path::Portable, life::Path::Sse2, life::Path::Avx2, life::Path::Avx512, life::Path::Simd128}) {
        const life::Path before = life::ActivePath();
        const bool taken = life::ForcePath(path);
        if (!taken) missing += std::string(" ") + life::PathName(path);
        EXPECT_EQ(taken, life::PathAvailable(path)) << life::PathName(path);
        EXPECT_EQ(life::ActivePath(), taken ? path : before) << life::PathName(path);
    }
    EXPECT_TRUE(life::PathAvailable(life::Path::Reference));
    EXPECT_TRUE(life::PathAvailable(life::Path::Portable));
    EXPECT_TRUE(life::PathAvailable(life::BestPath()));
    life::ForcePath(life::BestPath());
    EXPECT_EQ(life::ActivePath(), life::BestPath());
    // Which paths this run has left unchecked, so that a log shows it.
    std::cout << "engine paths this CPU cannot run:" << (missing.empty() ? " none" : missing) << "; chosen: "
              << life::PathName(life::BestPath()) << "\n";
}

// ---- Through the whole program --------------------------------------------------------

namespace fs = std::filesystem;
using testsupport::Script;

constexpr life::Path kPaths[] = {life::Path::Portable, life::Path::Sse2, life::Path::Avx2, life::Path::Avx512,
                                 life::Path::Simd128};

// A run of `generations` polls with the cells and the screen written out at three of
// them (files named after `tag`), stopped by a key.
void Run(Script& s, const fs::path& dir, const std::string& tag, int generations) {
    s.Click(testsupport::kLance, testsupport::kMenuRow);
    for (int part = 0; part < 3; ++part) {
        s.Poll(generations / 3);
        s.Cells((dir / (tag + "-" + std::to_string(part) + ".cells")).string());
        s.Dump((dir / (tag + "-" + std::to_string(part) + ".screen")).string());
    }
    s.Poll(1).Key("27").Poll(3);
}

// Drags a frame from corner to corner.
void DragFrame(Script& s, int x1, int y1, int x2, int y2) {
    s.Click(testsupport::kCadre, testsupport::kMenuRow);
    s.At(x1, y1, 0, 2).At(x1, y1, 1, 2).At(x2, y2, 1, 2).At(x2, y2, 0, 2);
}

// Clicks on cells, then the right button to end drawing.
void Draw(Script& s, const std::vector<std::pair<int, int>>& cells) {
    s.Click(testsupport::kDessine, testsupport::kMenuRow);
    for (const auto& [x, y] : cells) s.Click(x, y);
    s.At(5, 5, 2, 2).At(5, 5, 0, 2);
}

// Half the cells of a 20 x 20 square from (x, y), each clicked once.
std::vector<std::pair<int, int>> Soup(int x, int y) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 200; ++i) cells.push_back({x + i % 20, y + (7 * (i % 20) + i / 20) % 20});
    return cells;
}

std::string ProgramScript(const fs::path& dir, const fs::path& pattern) {
    Script s;
    s.Poll(4).Cells((dir / "title.cells").string()).Dump((dir / "title.screen").string()).Poll(3);
    s.At(0, 0, 1, 1).At(0, 0, 0, 1);  // the title stopped after its generations
    Run(s, dir, "title-again", 9);  // the title's frame, run again from what it left
    DragFrame(s, 10, 20, 300, 180);
    std::vector<std::pair<int, int>> soup = Soup(60, 60);
    soup.insert(soup.end(), {{10, 50}, {10, 51}, {300, 90}, {150, 20}, {151, 180}, {11, 21}});  // on the border
    Draw(s, soup);
    Run(s, dir, "drawn", 30);
    Draw(s, {{100, 100}, {101, 100}, {102, 100}, {10, 60}, {200, 180}, {299, 179}});  // into what the run left
    Run(s, dir, "drawn-again", 15);
    DragFrame(s, 0, 0, 319, 199);  // the whole field, the text row included
    std::vector<std::pair<int, int>> whole = Soup(250, 170);
    whole.insert(whole.end(), {{0, 5}, {319, 7}, {40, 199}, {41, 198}, {42, 198}, {43, 198}});
    Draw(s, whole);
    Run(s, dir, "whole", 12);
    std::string text = s.Text() + "open " + pattern.string() + "\n";
    Script after;
    after.At(5, 5, 0, 3);  // the menu places the pattern
    Run(after, dir, "pattern", 30);
    DragFrame(after, 100, 50, 133, 83);  // a frame lower than 32 rows inside
    Draw(after, {{110, 60}, {111, 60}, {112, 60}, {112, 59}, {111, 58}});
    Run(after, dir, "small", 15);
    after.Click(testsupport::kFin, testsupport::kMenuRow);
    return text + after.Text();
}

TEST(EngineProgramPaths, EveryPathWritesTheWalksCellsAndScreensThroughTheWholeProgram) {
    const fs::path root = testsupport::MakeScratchFolder("engine-program");
    const fs::path pattern = root / "gun.rle";
    std::ofstream(pattern) << "#N Gosper glider gun\nx = 36, y = 9, rule = B3/S23\n"
                              "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4b\n"
                              "obo$10bo5bo7bo$11bo3bo$12b2o!\n";
    auto runOn = [&](life::Path path) {
        const fs::path dir = root / life::PathName(path);
        fs::create_directories(dir);
        const testsupport::ProgramRun run = testsupport::RunWholeProgram(
            ProgramScript(dir, pattern), "engine-program", [path] { ASSERT_TRUE(life::ForcePath(path)); });
        EXPECT_EQ(run.exitCode, 0) << life::PathName(path);
        return dir;
    };
    const fs::path walks = runOn(life::Path::Reference);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(walks)) files.push_back(entry.path().filename());
    ASSERT_EQ(files.size(), 2u + 2u * 3u * 6u) << "every dump of the script was written";
    std::string missing;
    for (life::Path path : kPaths) {
        if (!life::PathAvailable(path)) {
            missing += std::string(" ") + life::PathName(path);
            continue;
        }
        const fs::path dir = runOn(path);
        for (const fs::path& file : files) {
            const std::vector<std::uint8_t> expected = testsupport::ReadBytes(walks / file);
            ASSERT_FALSE(expected.empty()) << file;
            EXPECT_TRUE(testsupport::ReadBytes(dir / file) == expected)
                << life::PathName(path) << ": " << file << " differs from the walks'";
        }
    }
    std::cout << "engine paths this CPU cannot run:" << (missing.empty() ? " none" : missing) << "\n";
    if (!::testing::Test::HasFailure()) fs::remove_all(root);  // kept for a look when a path differs
}

}  // namespace
