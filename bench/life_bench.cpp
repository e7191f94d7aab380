// What one generation of a run costs: the step, the frame copy, the label, and all
// three together as the run command does them, on the program's largest frame (columns
// 0-319, rows 0-189: the whole field, the menu's text row below it never framed) and the
// title's. The largest frame's figures are the main ones.
// Every engine figure is taken on each path this CPU can run, the plain walks (the
// "reference" path) included, so ratios come from one run of one binary.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "life/engine.hpp"
#include "platform/script/machine.hpp"
#include "screen/screen.hpp"
#include "shell/shell.hpp"

namespace {

life::CellGrid gridA, gridB;

struct Frame {
    const char* name;
    life::Region region;
};
constexpr Frame kLargestFrame = {"largest_frame", {0, 319, 0, 189}};
constexpr Frame kTitleFrame = {"title_frame", {60, 260, 60, 140}};

enum class Input { Random, Soup, Empty, Evolving };
constexpr std::pair<Input, const char*> kInputs[] = {
    {Input::Random, "random_25"}, {Input::Soup, "soup"}, {Input::Empty, "empty"}, {Input::Evolving, "evolving"}};

constexpr life::Path kPaths[] = {life::Path::Reference, life::Path::Portable, life::Path::Sse2, life::Path::Avx2, life::Path::Avx512,
                                 life::Path::Simd128};

// Both grids alike, the frame set, the screen library started. A soup is what a
// random field has become after 1,000 generations in the frame.
void Prepare(const life::Region& frame, Input input) {
    std::mt19937 rng(1);
    for (auto& c : gridA) c = input == Input::Empty ? 0 : rng() % 4 == 0;
    gridB = gridA;
    life::CurrentGrid = &gridA;
    life::NextGrid = &gridB;
    life::LifeRegion = frame;
    screen::ScreenInit();
    if (input == Input::Soup) {
        life::ForcePath(life::BestPath());
        for (int i = 0; i < 1000; ++i) life::StepGeneration();
    }
}

bool Use(benchmark::State& state, life::Path path) {
    if (life::ForcePath(path)) return true;
    state.SkipWithError("this CPU cannot run this path");
    return false;
}

std::int64_t InteriorCells(const life::Region& r) { return std::int64_t{r.X2 - r.X1 - 1} * (r.Y2 - r.Y1 - 1); }

void Step(benchmark::State& state, life::Region frame, Input input, life::Path path) {
    Prepare(frame, input);
    if (!Use(state, path)) return;
    for (auto _ : state) {
        life::StepGeneration();
        // The step never writes the grid it reads: handing it back keeps the input fixed.
        if (input != Input::Evolving) std::swap(life::CurrentGrid, life::NextGrid);
        benchmark::DoNotOptimize(life::CurrentGrid->data());
        benchmark::ClobberMemory();
    }
    life::ForcePath(life::BestPath());
    state.SetItemsProcessed(state.iterations() * InteriorCells(frame));
}

void ShowRegion(benchmark::State& state, life::Region frame, life::Path path) {
    Prepare(frame, Input::Random);
    if (!Use(state, path)) return;
    for (auto _ : state) {
        life::ShowRegion();
        benchmark::ClobberMemory();
    }
    life::ForcePath(life::BestPath());
    state.SetItemsProcessed(state.iterations() * (frame.X2 - frame.X1 + 1) * (frame.Y2 - frame.Y1 + 1));
}

// A run's generation without the run command around it: the step and the copy as the
// run command asks for them, the cells evolving from a random field.
void Generation(benchmark::State& state, life::Region frame, life::Path path) {
    Prepare(frame, Input::Random);
    if (!Use(state, path)) return;
    bool first = true;
    for (auto _ : state) {
        life::RunGeneration(first);
        first = false;
        benchmark::ClobberMemory();
    }
    life::ForcePath(life::BestPath());
    state.SetItemsProcessed(state.iterations() * InteriorCells(frame));
}

// What no path can beat: the 64,000 bytes of a grid copied to the screen by memcpy.
void Memcpy(benchmark::State& state) {
    Prepare(kLargestFrame.region, Input::Random);
    for (auto _ : state) {
        std::memcpy(screen::ScreenBase, life::CurrentGrid->data(), life::kGridBytes);
        benchmark::ClobberMemory();
    }
}

// The label as a run draws it, padded to its widest, 11 characters, the counter running
// through every value: through DrawText (the reference) and as glyph-row blits.
template <void (*Draw)(std::int16_t, std::int16_t, std::uint8_t, std::uint8_t, std::string_view)>
void Label(benchmark::State& state) {
    Prepare(kLargestFrame.region, Input::Random);
    screen::SaveClipFull();
    std::int16_t counter = 0;
    for (auto _ : state) {
        std::string label = "etape" + std::to_string(counter++);
        label.resize(11, ' ');
        Draw(230, 190, 15, 2, label);
        benchmark::ClobberMemory();
    }
    screen::RestoreClip();
}

// Whole generations through the run command itself (step, copy, poll, label), stopped
// by a key after 1,000 polls; "generation" is the time per generation. The cells
// evolve from a random field across the whole measurement.
void RunCommandGeneration(benchmark::State& state, life::Region frame, life::Path path) {
    constexpr long kGenerations = 1000;
    Prepare(frame, Input::Random);
    if (!Use(state, path)) return;
    const std::string script = "poll " + std::to_string(kGenerations - 1) + "\nkey 27\npoll 2\n";
    for (auto _ : state) {
        state.PauseTiming();
        platform::script::machine::LoadScript(script, "bench");
        state.ResumeTiming();
        shell::RunCommand();
    }
    life::ForcePath(life::BestPath());
    state.counters["generation"] = benchmark::Counter(
        kGenerations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string Name(std::initializer_list<const char*> parts) {
    std::string name;
    for (const char* part : parts) {
        if (!name.empty()) name += '/';
        name += part;
    }
    return name;
}

void Register() {
    for (const Frame& frame : {kLargestFrame, kTitleFrame}) {
        for (const auto& [input, inputName] : kInputs) {
            for (life::Path path : kPaths) {
                benchmark::RegisterBenchmark(Name({"Step", frame.name, inputName, life::PathName(path)}).c_str(), Step,
                                             frame.region, input, path);
            }
        }
    }
    for (const Frame& frame : {kLargestFrame, kTitleFrame}) {
        for (life::Path path : kPaths) {
            benchmark::RegisterBenchmark(Name({"ShowRegion", frame.name, life::PathName(path)}).c_str(), ShowRegion,
                                         frame.region, path);
        }
    }
    for (const Frame& frame : {kLargestFrame, kTitleFrame}) {
        for (life::Path path : kPaths) {
            benchmark::RegisterBenchmark(Name({"Generation", frame.name, life::PathName(path)}).c_str(), Generation,
                                         frame.region, path);
        }
    }
    benchmark::RegisterBenchmark("Floor/memcpy_64000", Memcpy);
    benchmark::RegisterBenchmark("Label/draw_text", Label<screen::DrawText>);
    benchmark::RegisterBenchmark("Label/blit", Label<screen::BlitText>);
    for (const Frame& frame : {kLargestFrame, kTitleFrame}) {
        // The chosen path, and AVX2 beside it where the machine chose something else.
        std::vector<life::Path> paths = {life::Path::Reference, life::BestPath()};
        if (life::PathAvailable(life::Path::Avx2) && life::BestPath() != life::Path::Avx2) paths.push_back(life::Path::Avx2);
        for (life::Path path : paths) {
            benchmark::RegisterBenchmark(Name({"RunCommandGeneration", frame.name, life::PathName(path)}).c_str(),
                                         RunCommandGeneration, frame.region, path)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
