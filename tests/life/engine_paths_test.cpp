// Every path of the step and the frame copy against the plain walks: random cells in
// both grids, random screens and a table of random frames, compared byte for byte in
// both grids and on the whole screen, on each path this CPU can run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "life/grid.hpp"
#include "life/reference.hpp"
#include "life/region_display.hpp"
#include "life/run_generation.hpp"
#include "life/simd_path.hpp"
#include "life/step.hpp"
#include "support/shell_fixture.hpp"
#include "support/engine_frames.hpp"
#include "support/engine_runs.hpp"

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
        life::reference::StepGeneration();
        life::reference::ShowRegion();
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

}  // namespace
