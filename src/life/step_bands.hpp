// The step's kernels. Each computes bands of interior rows across the interior's
// columns with rolling column sums: a column's three-cell sum is made once and serves
// as the right, middle and left neighbour column in turn. The sum of the eight
// neighbours is (left column's three) + (right column's three) + (the cell above and
// the one below), all in 8-bit lanes that wrap like the walk's 8-bit sum, and the new
// byte is chosen by comparisons and masks, so the cost never depends on the cells.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "life/grid.hpp"

namespace life::step_bands {

// Where a frame's bands begin, in rows below the first interior row. The last band is
// moved up to end on the last interior row; the rows it shares with the band before
// are computed twice, from the same cells to the same bytes.
struct Bands {
    int count;
    int start[25];  // 198 interior rows at most, in bands of 8 rows at least
};

// The columns are taken in blocks, every band of a block before the next block, so the
// block's columns stay in the first-level cache from one band to the next.
constexpr int kBlockColumns = 32;

// `first` indexes the top-left interior cell. A band reads the columns on both sides
// and the rows just above and below it, and writes only its own cells of `next`.
using Kernel = void (*)(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                        const Bands& bands);

// Every band of every block, one Band(cur, next, first, columns) call each.
template <void (*Band)(const std::uint8_t*, std::uint8_t*, std::size_t, int)>
inline void AllBands(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                     const Bands& bands) {
    for (int c = 0; c < columns; c += kBlockColumns) {
        const int blockColumns = std::min(kBlockColumns, columns - c);
        const std::size_t top = first + static_cast<std::size_t>(c) * kGridRows;
        for (int b = 0; b < bands.count; ++b) Band(cur, next, top + bands.start[b], blockColumns);
    }
}

void OneRow(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns, const Bands& bands);
void EightRowsPortable(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                       const Bands& bands);
#if defined(__x86_64__)
void EightRowsSse2(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns, const Bands& bands);
void SixteenRowsSse2(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                     const Bands& bands);
void ThirtyTwoRowsAvx2(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                       const Bands& bands);
#endif
#if defined(__wasm_simd128__)
void SixteenRowsSimd128(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                        const Bands& bands);
#endif

}  // namespace life::step_bands
