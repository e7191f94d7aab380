// The Life engine as the program sees it: the two cell grids and the frame, one
// generation of the frame's interior, the frame copied onto the screen, a run's
// generation, and the instruction set all of it runs on.
// The shell allocates, clears and frees the grids; the engine and the commands index
// them directly as x * 200 + y.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/platform.hpp"

namespace life {

// One cell for each pixel of the screen.
constexpr int kGridColumns = platform::kScreenWidth;
constexpr int kGridRows = platform::kScreenHeight;
constexpr std::size_t kGridBytes = std::size_t{kGridColumns} * kGridRows;

// One byte a cell, 0 dead or 1 live, stored column by column: cell (x, y) at x * 200 + y.
using CellGrid = std::array<std::uint8_t, kGridBytes>;

// The frame, inclusive screen coordinates. Fields in this order on purpose.
struct Region {
    std::int16_t X1;
    std::int16_t X2;
    std::int16_t Y1;
    std::int16_t Y2;
};

// The present generation is always reached through CurrentGrid: the step swaps the
// handles, so an address taken before a step is stale after it.
extern CellGrid* CurrentGrid;
extern CellGrid* NextGrid;
extern Region LifeRegion;

// The handles and the frame back to their values at load (no grids, an empty frame),
// and the step and the frame copy back on the best path the CPU has.
void ResetLoadState();

constexpr std::size_t CellIndex(int x, int y) {
    return static_cast<std::uint16_t>(x * kGridRows + y);
}

// Computes the interior (X1 < x < X2, Y1 < y < Y2) from CurrentGrid into NextGrid and
// then swaps the two handles, also when there is no interior. The border and everything
// outside stay as they are, and nothing is allocated. The result is the walk of
// life/reference.hpp, byte for byte, on whichever path is active.
void StepGeneration();

// Copies every cell of the frame, border included, of CurrentGrid into screen memory as
// the colour index of its pixel; no clip, no regard for the pointer or the band: callers
// hide those first.
void ShowRegion();

// What StepGeneration followed by ShowRegion does, byte for byte in both grids and on the
// screen. `gridsWritten` is true for the first generation of a run: the run command is
// the only caller, and between two generations of one run nothing but this function
// writes the grids, so only then may a path keep the frame's cells from the call before
// (the AVX-512, AVX2 and SIMD128 paths keep them in bits and read the grids again when it
// is true).
void RunGeneration(bool gridsWritten);

// Which instructions the generation step and the frame copy run on. The best the CPU
// offers is chosen at start; tests and benchmarks may pick another to compare them.
enum class Path {
    Reference,  // the plain walks, one cell at a time: what every other path must equal
    Portable,   // plain C++ eight cells at a time in a 64-bit word, for any target
    Sse2,       // 16 cells at a time (every x86-64 has it)
    Avx2,       // 32 cells at a time, and runs on one bit a cell, where the CPU has it
    Avx512,     // runs on one bit a cell with AVX-512 BW, VL, VBMI and GFNI, where the CPU has
                // them; the AVX2 byte kernels for a lone step or copy
    Simd128,    // 16 cells at a time in WebAssembly, in the build made for engines with SIMD
};

bool PathAvailable(Path path);
Path BestPath();
Path ActivePath();
// Makes StepGeneration, ShowRegion and RunGeneration use `path`; refused (false, nothing
// changed) when this CPU cannot run it.
bool ForcePath(Path path);
const char* PathName(Path path);

}  // namespace life
