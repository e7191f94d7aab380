// The engine's path in a WebAssembly build (SIMD128, or portable) against the plain
// walks, as the native engine paths test does it: the table of random frames and runs of
// generations, runs as the run command makes them (their first generation on every frame
// of the table, and runs that what writes the grids interrupts), grids and screen
// compared byte for byte after every generation. Run under node by run.sh;
// exit status 1 and the first difference when they disagree.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "life/engine.hpp"
#include "life/reference.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"
#include "support/engine_frames.hpp"
#include "support/engine_runs.hpp"

namespace {

life::CellGrid a, b;

std::string Compare(const char* what, const std::uint8_t* expected, const std::uint8_t* actual, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (expected[i] != actual[i]) {
            return std::string(what) + " differs first at byte " + std::to_string(i) + ": walk " +
                   std::to_string(expected[i]) + ", path " + std::to_string(actual[i]);
        }
    }
    return "";
}

// One step and one copy by the walks on copies, then by the active path (StepGeneration
// and ShowRegion, or a run's generation, its first or a later one); "" when equal.
enum class Way { StepThenShow, FirstOfRun, LaterInRun };
std::string StepAndShowAgree(Way way = Way::StepThenShow) {
    life::CellGrid walkA = a, walkB = b;
    std::vector<std::uint8_t> screenBefore(screen::ScreenBase, screen::ScreenBase + platform::kScreenBytes);
    const bool aCurrent = life::CurrentGrid == &a;
    life::CurrentGrid = aCurrent ? &walkA : &walkB;
    life::NextGrid = aCurrent ? &walkB : &walkA;
    life::ReferenceStepGeneration();
    life::ReferenceShowRegion();
    const std::vector<std::uint8_t> walkScreen(screen::ScreenBase, screen::ScreenBase + platform::kScreenBytes);
    std::memcpy(screen::ScreenBase, screenBefore.data(), screenBefore.size());
    life::CurrentGrid = aCurrent ? &a : &b;
    life::NextGrid = aCurrent ? &b : &a;
    if (way == Way::StepThenShow) {
        life::StepGeneration();
        life::ShowRegion();
    } else {
        life::RunGeneration(way == Way::FirstOfRun);
    }
    if (life::CurrentGrid != (aCurrent ? &b : &a)) return "the handles were not exchanged";
    for (const std::string& fault : {Compare("grid a", walkA.data(), a.data(), a.size()),
                                     Compare("grid b", walkB.data(), b.data(), b.size()),
                                     Compare("the screen", walkScreen.data(), screen::ScreenBase, walkScreen.size())}) {
        if (!fault.empty()) return fault;
    }
    return "";
}

void SetFrame(const testsupport::Frame& f) { testsupport::SetLifeRegion(f); }

// The table of random frames, each once; "" when every one agrees.
std::string TableAgrees(Way way, unsigned seed) {
    const std::vector<testsupport::Frame> frames = testsupport::FrameTable();
    std::mt19937_64 rng(seed);
    for (std::size_t n = 0; n < frames.size(); ++n) {
        SetFrame(frames[n]);
        const int kind = static_cast<int>(n % 4);
        testsupport::Fill(rng, a.data(), a.size(), kind);
        testsupport::Fill(rng, b.data(), b.size(), kind);
        testsupport::Fill(rng, screen::ScreenBase, platform::kScreenBytes, 3);
        const std::string fault = StepAndShowAgree(way);
        if (!fault.empty()) {
            return fault + ", " + testsupport::Describe(frames[n]) + ", cells of kind " + std::to_string(kind);
        }
    }
    return "";
}

// Runs of 40 generations on a few frames, by steps or as a run; "" when they agree.
std::string RunsAgree(bool asRun) {
    const testsupport::Frame runs[] = {
        {0, 0, 319, 199}, {60, 60, 260, 140}, {5, 7, 9, 150}, {3, 180, 316, 199}, {100, 50, 133, 83}, {17, 3, 32, 36}, {40, 100, 90, 102}};
    std::mt19937_64 rng(asRun ? 5 : 77);
    for (const testsupport::Frame& f : runs) {
        SetFrame(f);
        testsupport::Fill(rng, a.data(), a.size(), 1);
        testsupport::Fill(rng, b.data(), b.size(), 0);  // a different border in the other buffer
        for (int generation = 0; generation < 40; ++generation) {
            const Way way = !asRun ? Way::StepThenShow : generation == 0 ? Way::FirstOfRun : Way::LaterInRun;
            const std::string fault = StepAndShowAgree(way);
            if (!fault.empty()) {
                return fault + ", " + testsupport::Describe(f) + ", generation " + std::to_string(generation);
            }
        }
    }
    return "";
}

// Runs of 12 generations after each of what writes the grids between runs.
std::string InterruptedRunsAgree() {
    std::mt19937_64 rng(9);
    const std::vector<testsupport::Interruption> interruptions = testsupport::RunInterruptions(rng);
    SetFrame({0, 0, 319, 199});
    testsupport::Fill(rng, a.data(), a.size(), 1);
    testsupport::Fill(rng, b.data(), b.size(), 0);
    for (const testsupport::Interruption& interruption : interruptions) {
        interruption.write();
        for (int generation = 0; generation < 12; ++generation) {
            const std::string fault = StepAndShowAgree(generation == 0 ? Way::FirstOfRun : Way::LaterInRun);
            if (!fault.empty()) {
                return fault + ", after " + interruption.what + ", generation " + std::to_string(generation);
            }
        }
    }
    return "";
}

}  // namespace

int main() {
    life::ForcePath(life::BestPath());
    life::CurrentGrid = &a;
    life::NextGrid = &b;
    const struct {
        const char* what;
        std::string (*check)();
    } checks[] = {
        {"a step and a copy on each frame of the table", [] { return TableAgrees(Way::StepThenShow, 77); }},
        {"runs of steps", [] { return RunsAgree(false); }},
        {"a run's first generation on each frame of the table", [] { return TableAgrees(Way::FirstOfRun, 78); }},
        {"runs", [] { return RunsAgree(true); }},
        {"runs interrupted by what writes the grids", InterruptedRunsAgree},
    };
    for (const auto& check : checks) {
        const std::string fault = check.check();
        if (!fault.empty()) {
            std::printf("%s path, %s: %s\n", life::PathName(life::ActivePath()), check.what, fault.c_str());
            return 1;
        }
    }
    std::printf("engine path %s: the walks' bytes on %zu frames, by steps and as runs' first generations, on "
                "runs of steps and runs, and on runs interrupted by what writes the grids\n",
                life::PathName(life::ActivePath()), testsupport::FrameTable().size());
    return 0;
}
