// The plain walks. The step: one running index down each column, neighbours at fixed
// offsets, an 8-bit sum and a choice per cell. The frame copy: column by column, a grid
// index and a screen offset running side by side, one byte at a time.
#include "life/reference.hpp"

#include <utility>

#include "life/engine.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace life {

void ReferenceStepGeneration() {
    const int columns = LifeRegion.X2 - LifeRegion.X1 - 1;
    const int rows = LifeRegion.Y2 - LifeRegion.Y1 - 1;
    if (columns >= 1 && rows >= 1) {
        const std::uint8_t* cur = CurrentGrid->data();
        std::uint8_t* next = NextGrid->data();
        std::size_t i = CellIndex(LifeRegion.X1 + 1, LifeRegion.Y1 + 1);
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r, ++i) {
                // An 8-bit sum, in the neighbour order the engine has always used.
                std::uint8_t sum = static_cast<std::uint8_t>(cur[i - 201] + cur[i - 200] + cur[i - 199] +
                                                             cur[i + 201] + cur[i + 200] + cur[i + 199] +
                                                             cur[i + 1] + cur[i - 1]);
                next[i] = sum == 3 ? 1 : (sum == 2 ? cur[i] : 0);
            }
            i += kGridRows - rows;
        }
    }
    std::swap(CurrentGrid, NextGrid);
}

void ReferenceShowRegion() {
    const Region r = LifeRegion;
    if (r.X1 > r.X2 || r.Y1 > r.Y2) return;
    const std::uint8_t* cells = CurrentGrid->data();
    const int height = r.Y2 - r.Y1 + 1;
    std::size_t cell = CellIndex(r.X1, r.Y1);
    for (int x = r.X1; x <= r.X2; ++x) {
        std::size_t pixel = static_cast<std::size_t>(r.Y1 * platform::kScreenWidth + x);
        for (int k = 0; k < height; ++k, pixel += platform::kScreenWidth) screen::ScreenBase[pixel] = cells[cell++];
        cell += kGridRows - height;
    }
}

}  // namespace life
