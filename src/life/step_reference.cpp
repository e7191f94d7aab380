// The generation step as a walk: one running index down each column, neighbours at
// fixed offsets, an 8-bit sum and a choice per cell.
#include <utility>

#include "life/grid.hpp"
#include "life/reference.hpp"

namespace life::reference {

void StepGeneration() {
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

}  // namespace life::reference
