// The engine's path in a WebAssembly build (SIMD128, or portable) against the plain
// walks, as the native engine paths test does it: the table of random frames and runs of
// generations, grids and screen compared byte for byte. Run under node by run.sh;
// exit status 1 and the first difference when they disagree.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "life/grid.hpp"
#include "life/reference.hpp"
#include "life/region_display.hpp"
#include "life/simd_path.hpp"
#include "life/step.hpp"
#include "platform/platform.hpp"
#include "screen/surface.hpp"
#include "support/engine_frames.hpp"

namespace {

// Runs the reference walks and the active engine path from the same state and compares the grids
// and the screen byte by byte. main picks the best path, points the handles at these two grids,
// then sets a region and fills in random data for each frame before calling StepAndShowAgree. That
// function lets the walks work on copies, restores the screen and the handles, and runs the path
// on the originals. Handles, region and screen are globals shared with the engine, so they must be
// set before it is called. The first difference is printed and ends the program with status 1.
life::CellGrid a, b;

// Gives an empty string when all bytes agree. The reported index is flat: the screen is stored row
// by row, so byte 321 is x 1, y 1, while a grid is stored column by column, 200 cells each.
std::string Compare(const char* what, const std::uint8_t* expected, const std::uint8_t* actual, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (expected[i] != actual[i]) {
            return std::string(what) + " differs first at byte " + std::to_string(i) + ": walk " +
                   std::to_string(expected[i]) + ", path " + std::to_string(actual[i]);
        }
    }
    return "";
}

// One step and one copy by the walks on copies, then by the active path; "" when equal.
std::string StepAndShowAgree() {
    life::CellGrid walkA = a, walkB = b;
    std::vector<std::uint8_t> screenBefore(screen::ScreenBase, screen::ScreenBase + platform::kScreenBytes);
    // A step exchanges the handles, so either grid may be current on entry. The copies take over
    // the same roles, which keeps walkA the counterpart of a in both cases.
    const bool aCurrent = life::CurrentGrid == &a;
    life::CurrentGrid = aCurrent ? &walkA : &walkB;
    life::NextGrid = aCurrent ? &walkB : &walkA;
    life::reference::StepGeneration();
    life::reference::ShowRegion();
    const std::vector<std::uint8_t> walkScreen(screen::ScreenBase, screen::ScreenBase + platform::kScreenBytes);
    // The walks drew on the same screen the path will use. Without this restore the path would
    // start from their finished picture, and pixels it failed to draw would go unnoticed.
    std::memcpy(screen::ScreenBase, screenBefore.data(), screenBefore.size());
    // Until here the handles point at local copies that die with this function.
    life::CurrentGrid = aCurrent ? &a : &b;
    life::NextGrid = aCurrent ? &b : &a;
    life::StepGeneration();
    life::ShowRegion();
    if (life::CurrentGrid != (aCurrent ? &b : &a)) return "the handles were not exchanged";
    // Both grids are compared, not just the new generation, so a stray write into the old one is
    // found too.
    for (const std::string& fault : {Compare("grid a", walkA.data(), a.data(), a.size()),
                                     Compare("grid b", walkB.data(), b.data(), b.size()),
                                     Compare("the screen", walkScreen.data(), screen::ScreenBase, walkScreen.size())}) {
        if (!fault.empty()) return fault;
    }
    return "";
}

// LifeRegion is filled by position, both X values before both Y values, not corner by corner.
void SetFrame(const testsupport::Frame& f) {
    life::LifeRegion = {static_cast<std::int16_t>(f.x1), static_cast<std::int16_t>(f.x2),
                        static_cast<std::int16_t>(f.y1), static_cast<std::int16_t>(f.y2)};
}

}  // namespace

int main() {
    life::ForcePath(life::BestPath());
    life::CurrentGrid = &a;
    life::NextGrid = &b;
    const std::vector<testsupport::Frame> frames = testsupport::FrameTable();
    // The fixed seed makes a reported frame fail again with the same data on the next run.
    std::mt19937_64 rng(77);
    for (std::size_t n = 0; n < frames.size(); ++n) {
        SetFrame(frames[n]);
        const int kind = static_cast<int>(n % 4);
        testsupport::Fill(rng, a.data(), a.size(), kind);
        testsupport::Fill(rng, b.data(), b.size(), kind);
        testsupport::Fill(rng, screen::ScreenBase, platform::kScreenBytes, 3);
        const std::string fault = StepAndShowAgree();
        if (!fault.empty()) {
            std::printf("%s path: %s, %s, cells of kind %d\n", life::PathName(life::ActivePath()), fault.c_str(),
                        testsupport::Describe(frames[n]).c_str(), kind);
            return 1;
        }
    }
    const testsupport::Frame runs[] = {{0, 0, 319, 199}, {60, 60, 260, 140}, {5, 7, 9, 150}, {3, 180, 316, 199}};
    for (const testsupport::Frame& f : runs) {
        SetFrame(f);
        testsupport::Fill(rng, a.data(), a.size(), 1);
        testsupport::Fill(rng, b.data(), b.size(), 0);
        // Nothing is refilled between generations: each one starts from the cells and the screen
        // the path left behind.
        for (int generation = 0; generation < 40; ++generation) {
            const std::string fault = StepAndShowAgree();
            if (!fault.empty()) {
                std::printf("%s path: %s, %s, generation %d\n", life::PathName(life::ActivePath()), fault.c_str(),
                            testsupport::Describe(f).c_str(), generation);
                return 1;
            }
        }
    }
    std::printf("engine path %s: the walks' bytes on %zu frames and %zu runs of 40 generations\n",
                life::PathName(life::ActivePath()), frames.size(), std::size(runs));
    return 0;
}
