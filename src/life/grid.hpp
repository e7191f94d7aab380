// The two cell grids and the frame: the program-wide state the Life engine works on.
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

}  // namespace life
