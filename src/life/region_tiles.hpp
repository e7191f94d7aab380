// The frame copy's kernels: each transposes one tile of the column-major grid into the
// row-major screen, whole grid columns in and whole screen rows out.
#pragma once

#include <cstdint>

namespace life::region_tiles {

// `cells` points at the tile's top-left cell in the grid, `pixels` at its pixel.
using Tile = void (*)(const std::uint8_t* cells, std::uint8_t* pixels);

void EightByEightPortable(const std::uint8_t* cells, std::uint8_t* pixels);
// A rectangle too narrow or too low for any tile, row by row.
void CopyRows(const std::uint8_t* cells, std::uint8_t* pixels, int columns, int rows);
#if defined(__x86_64__)
void EightByEightSse2(const std::uint8_t* cells, std::uint8_t* pixels);
void SixteenBySixteenSse2(const std::uint8_t* cells, std::uint8_t* pixels);
// 32 columns by 16 rows: two 16 x 16 transposes side by side in the two lanes.
void ThirtyTwoBySixteenAvx2(const std::uint8_t* cells, std::uint8_t* pixels);
#endif
#if defined(__wasm_simd128__)
void SixteenBySixteenSimd128(const std::uint8_t* cells, std::uint8_t* pixels);
#endif

}  // namespace life::region_tiles
