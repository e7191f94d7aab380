// A 16 x 16 tile transposed in WebAssembly SIMD128 registers by the SSE2 tile's rounds
// of interleaves, written as shuffles.
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

#include "life/grid.hpp"
#include "life/region_tiles.hpp"
#include "platform/platform.hpp"

namespace life::region_tiles {
namespace {

// Distance between screen rows; the grid's own stride, from one column to the next, is kGridRows.
constexpr int kRow = platform::kScreenWidth;

// Indexes 0 to 15 pick bytes of a and 16 to 31 bytes of b, so the result runs a0 b0 a1 b1 up to a7
// b7.
v128_t Low8(v128_t a, v128_t b) {
    return wasm_i8x16_shuffle(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
v128_t High8(v128_t a, v128_t b) {
    return wasm_i8x16_shuffle(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}
// Each 16-bit lane is a pair of cells already side by side in a row, so joining pairs gives runs
// of four.
v128_t Low16(v128_t a, v128_t b) { return wasm_i16x8_shuffle(a, b, 0, 8, 1, 9, 2, 10, 3, 11); }
v128_t High16(v128_t a, v128_t b) { return wasm_i16x8_shuffle(a, b, 4, 12, 5, 13, 6, 14, 7, 15); }
// The same on runs of four cells, giving runs of eight.
v128_t Low32(v128_t a, v128_t b) { return wasm_i32x4_shuffle(a, b, 0, 4, 1, 5); }
v128_t High32(v128_t a, v128_t b) { return wasm_i32x4_shuffle(a, b, 2, 6, 3, 7); }

// Eight columns of 16 rows into out[k] = rows 2k and 2k + 1, eight cells each.
void EightColumns(const std::uint8_t* cells, v128_t out[8]) {
    v128_t a[8], b[8];
    for (int k = 0; k < 4; ++k) {
        // Loads 16 cells of one grid column; wasm_v128_load accepts any alignment.
        const v128_t left = wasm_v128_load(cells + 2 * k * kGridRows);
        const v128_t right = wasm_v128_load(cells + (2 * k + 1) * kGridRows);
        a[2 * k] = Low8(left, right);       // rows 0-7
        a[2 * k + 1] = High8(left, right);  // rows 8-15
    }
    for (int h = 0; h < 2; ++h) {  // columns 0-3, then 4-7
        // For h = 0, a[0] holds columns 0 and 1 and a[2] columns 2 and 3, so b[0] gets columns 0-3
        // of row 0, then of rows 1, 2 and 3.
        b[4 * h + 0] = Low16(a[4 * h + 0], a[4 * h + 2]);   // rows 0-3
        b[4 * h + 1] = High16(a[4 * h + 0], a[4 * h + 2]);  // rows 4-7
        b[4 * h + 2] = Low16(a[4 * h + 1], a[4 * h + 3]);   // rows 8-11
        b[4 * h + 3] = High16(a[4 * h + 1], a[4 * h + 3]);  // rows 12-15
    }
    for (int q = 0; q < 4; ++q) {
        // b[q] has columns 0-3 and b[4 + q] columns 4-7 of rows 4q to 4q + 3: q = 1 puts rows 4
        // and 5 in out[2], 6 and 7 in out[3].
        out[2 * q] = Low32(b[q], b[4 + q]);
        out[2 * q + 1] = High32(b[q], b[4 + q]);
    }
}

}  // namespace

void SixteenBySixteenSimd128(const std::uint8_t* cells, std::uint8_t* pixels) {
    v128_t left[8], right[8];
    EightColumns(cells, left);
    // Grid columns 8 to 15, the right half of each screen row.
    EightColumns(cells + 8 * kGridRows, right);
    for (int k = 0; k < 8; ++k) {
        // 64-bit lanes 0 and 2 are the low halves of left[k] and right[k], together row 2k; lanes
        // 1 and 3 make row 2k + 1.
        wasm_v128_store(pixels + 2 * k * kRow, wasm_i64x2_shuffle(left[k], right[k], 0, 2));
        wasm_v128_store(pixels + (2 * k + 1) * kRow, wasm_i64x2_shuffle(left[k], right[k], 1, 3));
    }
}

}  // namespace life::region_tiles
#endif
