// What one generation of a run costs: the step, the frame copy, the label, and all
// three together as the run command does them, on the largest frame and the title's.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "life/grid.hpp"
#include "life/region_display.hpp"
#include "life/step.hpp"
#include "platform/script/script_machine.hpp"
#include "screen/surface.hpp"
#include "screen/text.hpp"
#include "shell/run_command.hpp"

namespace {

life::CellGrid gridA, gridB;

void Seed(const life::Region& frame) {
    std::mt19937 rng(1);
    for (auto& c : gridA) c = rng() % 4 == 0;
    gridB = gridA;
    life::CurrentGrid = &gridA;
    life::NextGrid = &gridB;
    life::LifeRegion = frame;
    screen::ScreenInit();
}

const life::Region kFullScreen = {0, 319, 0, 199};
const life::Region kTitleFrame = {60, 260, 60, 140};

void BM_StepGeneration(benchmark::State& state, life::Region frame) {
    Seed(frame);
    for (auto _ : state) {
        life::StepGeneration();
        benchmark::DoNotOptimize(life::CurrentGrid->data());
    }
    const auto cells = static_cast<std::int64_t>(frame.X2 - frame.X1 - 1) * (frame.Y2 - frame.Y1 - 1);
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK_CAPTURE(BM_StepGeneration, full_screen, kFullScreen);
BENCHMARK_CAPTURE(BM_StepGeneration, title_frame, kTitleFrame);

void BM_ShowRegion(benchmark::State& state) {
    Seed(kFullScreen);
    for (auto _ : state) {
        life::ShowRegion();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64000);
}
BENCHMARK(BM_ShowRegion);

void BM_Label(benchmark::State& state) {
    Seed(kFullScreen);
    std::int16_t counter = -32768;
    for (auto _ : state) {
        screen::DrawText(230, 190, 15, 2, "etape" + std::to_string(counter++));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Label);

// Whole generations through the run command itself, stopped by a key after N polls.
void BM_RunCommandGeneration(benchmark::State& state) {
    const long generations = state.range(0);
    Seed(kFullScreen);
    const std::string script = "poll " + std::to_string(generations - 1) + "\nkey 27\npoll 2\n";
    for (auto _ : state) {
        state.PauseTiming();
        platform::script::LoadScript(script, "bench");
        state.ResumeTiming();
        shell::RunCommand();
    }
    state.SetItemsProcessed(state.iterations() * generations);
}
BENCHMARK(BM_RunCommandGeneration)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
