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
#include "life/simd_path.hpp"
#include "life/step.hpp"
#include "shell_fixture.hpp"

namespace life {
// Test names and messages show the path's name.
void PrintTo(Path path, std::ostream* out) { *out << PathName(path); }
}  // namespace life

namespace {

struct Frame {
    int x1, y1, x2, y2;  // as the frame command would store them; may be reversed
};

std::string Describe(const Frame& f) {
    std::ostringstream out;
    out << "frame X1 " << f.x1 << " X2 " << f.x2 << " Y1 " << f.y1 << " Y2 " << f.y2;
    return out.str();
}

// The frames every path is checked on. Fixed seed: a failure names its frame and
// comes back on every run.
std::vector<Frame> FrameTable() {
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Frame> frames;
    auto place = [&](int w, int h) {
        const int x1 = pick(0, 320 - w), y1 = pick(0, 200 - h);
        frames.push_back({x1, y1, x1 + w - 1, y1 + h - 1});
    };
    for (int w = 1; w <= 320; ++w) place(w, pick(1, 200));  // every width
    for (int h = 1; h <= 200; ++h) place(pick(1, 320), h);  // every height
    for (int w = 1; w <= 36; ++w) {                         // every small size
        for (int h = 1; h <= 36; ++h) place(w, h);
    }
    for (int i = 0; i < 120; ++i) {  // against the field's edges, the text row included
        const int w = pick(1, 320), h = pick(1, 200);
        const int x1 = pick(0, 1) ? 0 : 320 - w, y1 = pick(0, 1) ? 0 : 200 - h;
        frames.push_back({x1, y1, x1 + w - 1, y1 + h - 1});
    }
    for (int i = 0; i < 60; ++i) {  // reaching into the text row from the field
        const int y1 = pick(100, 199), y2 = pick(std::max(y1, 190), 199);
        const int x1 = pick(0, 319), x2 = pick(x1, 319);
        frames.push_back({x1, y1, x2, y2});
    }
    for (int i = 0; i < 120; ++i) {  // reversed corners: x, y or both
        const int left = pick(0, 318), right = pick(left + 1, 319), top = pick(0, 198), bottom = pick(top + 1, 199);
        const int how = i % 3;
        const bool reverseX = how != 1, reverseY = how != 0;
        frames.push_back({reverseX ? right : left, reverseY ? bottom : top, reverseX ? left : right,
                          reverseY ? top : bottom});
    }
    frames.push_back({0, 0, 319, 199});     // the whole field
    frames.push_back({0, 0, 319, 189});     // the field above the text row
    frames.push_back({60, 60, 260, 140});   // the title's frame
    frames.push_back({319, 199, 0, 0});     // the whole field, corners swapped
    return frames;
}

// Cells as the program makes them (0 and 1 at some density) or any byte at all: the
// step must match the walk's 8-bit arithmetic whatever the bytes are.
void Fill(std::mt19937_64& rng, std::uint8_t* bytes, std::size_t size, int kind) {
    static constexpr int kLive[] = {26, 64, 128};  // of 256: about 10 %, 25 %, 50 %
    for (std::size_t i = 0; i < size; i += 8) {
        std::uint64_t r = rng();
        for (std::size_t k = 0; k < 8 && i + k < size; ++k, r >>= 8) {
            const auto byte = static_cast<std::uint8_t>(r);
            bytes[i + k] = kind == 3 ? byte : static_cast<std::uint8_t>(byte < kLive[kind]);
        }
    }
}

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
    // the path on the originals; "" when every byte agrees.
    std::string StepAndShowAgree() {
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
        life::StepGeneration();
        life::ShowRegion();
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

    static void SetFrame(const Frame& f) {
        life::LifeRegion = {static_cast<std::int16_t>(f.x1), static_cast<std::int16_t>(f.x2),
                            static_cast<std::int16_t>(f.y1), static_cast<std::int16_t>(f.y2)};
    }
};

TEST_P(EnginePathTest, EveryFrameOfTheTableGivesTheWalksBytes) {
    const std::vector<Frame> frames = FrameTable();
    std::mt19937_64 rng(77);
    for (std::size_t n = 0; n < frames.size(); ++n) {
        SetFrame(frames[n]);
        const int kind = static_cast<int>(n % 4);
        Fill(rng, a.data(), a.size(), kind);
        Fill(rng, b.data(), b.size(), kind);
        Fill(rng, screen::ScreenBase, platform::kScreenBytes, 3);
        const std::string fault = StepAndShowAgree();
        ASSERT_EQ(fault, "") << Describe(frames[n]) << ", cells of kind " << kind << " (case " << n << ")";
    }
}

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

INSTANTIATE_TEST_SUITE_P(Paths, EnginePathTest,
                         ::testing::Values(life::Path::Portable, life::Path::Sse2, life::Path::Avx2,
                                           life::Path::Avx512),
                         [](const ::testing::TestParamInfo<life::Path>& info) {
                             return std::string(life::PathName(info.param));
                         });

TEST(EnginePath, ForcingTakesOnlyWhatTheCpuCanRun) {
    std::string missing;
    for (life::Path path :
         {life::Path::Reference, life::Path::Portable, life::Path::Sse2, life::Path::Avx2, life::Path::Avx512}) {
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
