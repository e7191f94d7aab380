// Tiles in plain C++: small enough that both the grid columns read and the screen rows
// written stay in a handful of cache lines.
#include "life/grid.hpp"
#include "life/region_tiles.hpp"
#include "platform/platform.hpp"

namespace life::region_tiles {

void CopyRows(const std::uint8_t* cells, std::uint8_t* pixels, int columns, int rows) {
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) pixels[y * platform::kScreenWidth + x] = cells[x * kGridRows + y];
    }
}

void EightByEightPortable(const std::uint8_t* cells, std::uint8_t* pixels) { CopyRows(cells, pixels, 8, 8); }

}  // namespace life::region_tiles
