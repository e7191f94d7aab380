// Tiles in plain C++. An 8 x 8 tile is eight 64-bit words, one grid column each, turned
// into eight screen rows by three rounds of masked swaps: single bytes between
// neighbouring words, then byte pairs, then halves. The rounds count byte k of a
// word as the k-th byte in memory, which holds on little-endian machines only; others
// copy the tile byte by byte.
#include <bit>
#include <cstring>

#include "life/grid.hpp"
#include "life/region_tiles.hpp"
#include "platform/platform.hpp"

namespace life::region_tiles {
namespace {

// Exchanges the `bits`-wide fields of `low` that `mask` does not select with the fields of
// `high` that it does.
void Swap(std::uint64_t& low, std::uint64_t& high, int bits, std::uint64_t mask) {
    const std::uint64_t t = ((low >> bits) ^ high) & mask;
    high ^= t;
    low ^= t << bits;
}

}  // namespace

void CopyRows(const std::uint8_t* cells, std::uint8_t* pixels, int columns, int rows) {
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) pixels[y * platform::kScreenWidth + x] = cells[x * kGridRows + y];
    }
}

void EightByEightPortable(const std::uint8_t* cells, std::uint8_t* pixels) {
    if constexpr (std::endian::native != std::endian::little) {
        CopyRows(cells, pixels, 8, 8);
    } else {
        std::uint64_t w[8];
        for (int k = 0; k < 8; ++k) std::memcpy(&w[k], cells + k * kGridRows, 8);
        for (int k = 0; k < 8; k += 2) Swap(w[k], w[k + 1], 8, 0x00FF00FF00FF00FFULL);
        for (int k : {0, 1, 4, 5}) Swap(w[k], w[k + 2], 16, 0x0000FFFF0000FFFFULL);
        for (int k = 0; k < 4; ++k) Swap(w[k], w[k + 4], 32, 0x00000000FFFFFFFFULL);
        for (int k = 0; k < 8; ++k) std::memcpy(pixels + k * platform::kScreenWidth, &w[k], 8);
    }
}

}  // namespace life::region_tiles
