// The frame copy as a walk: column by column, a grid index and a screen offset running
// side by side, one byte at a time.
#include "life/grid.hpp"
#include "life/reference.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace life::reference {

void ShowRegion() {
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

}  // namespace life::reference
