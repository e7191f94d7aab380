// Inside the engine: the three kinds of kernel every path is made of, the kernels each
// instruction set's file defines (portable.cpp, sse2.cpp, avx2.cpp, avx512.cpp,
// simd128.cpp), and the set of them the active path runs on, chosen in paths.cpp.
//
// - Band kernels step the interior in bands of rows on the byte grids.
// - Tile kernels copy the frame onto the screen, one tile at a time.
// - Bit kernels keep the frame's cells at one bit a cell during a run, and step them and
//   show them from there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "life/engine.hpp"

namespace life {

// ---- Band kernels ---------------------------------------------------------------------
// Each computes bands of interior rows across the interior's columns with rolling column
// sums: a column's three-cell sum is made once and serves as the right, middle and left
// neighbour column in turn. The sum of the eight neighbours is (left column's three) +
// (right column's three) + (the cell above and the one below), all in 8-bit lanes that
// wrap like the walk's 8-bit sum, and the new byte is chosen by comparisons and masks,
// so the cost never depends on the cells.

// Where a frame's bands begin, in rows below the first interior row. The last band is
// moved up to end on the last interior row; the rows it shares with the band before
// are computed twice, from the same cells to the same bytes.
struct RowBands {
    int count;
    int start[25];  // 198 interior rows at most, in bands of 8 rows at least
};

// The columns are taken in blocks, every band of a block before the next block, so the
// block's columns stay in the first-level cache from one band to the next.
constexpr int kBlockColumns = 32;

// `first` indexes the top-left interior cell. A band reads the columns on both sides
// and the rows just above and below it, and writes only its own cells of `next`.
using BandKernel = void (*)(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                            const RowBands& bands);

// Every band of every block, one Band(cur, next, first, columns) call each.
template <void (*Band)(const std::uint8_t*, std::uint8_t*, std::size_t, int)>
inline void AllBands(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                     const RowBands& bands) {
    for (int c = 0; c < columns; c += kBlockColumns) {
        const int blockColumns = std::min(kBlockColumns, columns - c);
        const std::size_t top = first + static_cast<std::size_t>(c) * kGridRows;
        for (int b = 0; b < bands.count; ++b) Band(cur, next, top + bands.start[b], blockColumns);
    }
}

// ---- Tile kernels ---------------------------------------------------------------------
// Each transposes one tile of the column-major grid into the row-major screen, whole
// grid columns in and whole screen rows out. `cells` points at the tile's top-left cell
// in the grid, `pixels` at its pixel.
using TileKernel = void (*)(const std::uint8_t* cells, std::uint8_t* pixels);

// ---- Bit kernels ----------------------------------------------------------------------
// Bits are a copy: every kernel that changes them writes the same cells into a byte
// grid in the same pass, so the grids stay what every other part of the program reads.

// A column's 200 cells are seven 32-bit words, row 32k + j in bit j of word k.
constexpr int kPlaneWords = 7;
// Columns, with room past column 319 for the overhang of the last registers of a row,
// whose lanes are made from whatever is there and never written out.
constexpr int kPlaneStride = 352;

// Word k of column x is word[k + 1][x]; word[0] and word[kPlaneWords + 1] stay 0, so the
// rows above the top and below the bottom read as dead. Only the frame's columns and
// rows mean anything.
struct BitPlanes {
    alignas(64) std::uint32_t word[kPlaneWords + 2][kPlaneStride];
};

// Bits lo to hi of a 32-bit word, 0 <= lo <= hi <= 31: the rows of a word a kernel changes.
constexpr std::uint32_t BitRange(int lo, int hi) {
    return static_cast<std::uint32_t>((std::uint64_t{2} << hi) - (std::uint64_t{1} << lo));
}

// The bit kernels of one instruction set. `pack` reads the frame's columns of a byte
// grid into planes, false when one of their bytes is neither 0 nor 1 (the walk adds such
// bytes as they are; only the byte kernels do that too). `step` makes one generation of
// the frame's interior from `cur` into `next` and into the byte grid `nextGrid` that
// `next` copies; the border and the outside of both stay as they are. `show` puts the
// frame's cells, border included, onto the screen, as ShowRegion copies them.
struct BitKernels {
    bool (*pack)(const std::uint8_t* grid, const Region& frame, BitPlanes& planes);
    void (*step)(const BitPlanes& cur, BitPlanes& next, std::uint8_t* nextGrid, const Region& frame);
    void (*show)(const BitPlanes& planes, const Region& frame, std::uint8_t* screen);
    int fewestRows;     // interior rows of the frame
    int fewestColumns;  // columns of the frame
};

// ---- What a path runs on --------------------------------------------------------------

// A band kernel and the height of its bands.
struct BandStep {
    int rows;
    BandKernel run;
};

// A tile kernel and the size of its tiles.
struct TileCopy {
    int columns;
    int rows;
    TileKernel copy;
};

struct PathKernels {
    // Widest first; the list ends with the one-row kernel, which fits any frame.
    std::span<const BandStep> bands;
    // Largest first; each tile is no wider and no taller than the one before.
    std::span<const TileCopy> tiles;
    // Those of a run, or nullptr where a run is steps and copies on bytes.
    const BitKernels* bits;
};

// The kernels of `path`; the plain walks have none of their own and get the portable ones.
const PathKernels& KernelsOf(Path path);

// ---- Each instruction set's kernels ---------------------------------------------------

// portable.cpp: plain C++, for any target.
void OneRow(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns, const RowBands& bands);
void EightRowsPortable(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                       const RowBands& bands);
void EightByEightPortable(const std::uint8_t* cells, std::uint8_t* pixels);
// A rectangle too narrow or too low for any tile, row by row.
void CopyRows(const std::uint8_t* cells, std::uint8_t* pixels, int columns, int rows);

#if defined(__x86_64__)
// sse2.cpp: every x86-64 has it.
void EightRowsSse2(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                   const RowBands& bands);
void SixteenRowsSse2(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                     const RowBands& bands);
void EightByEightSse2(const std::uint8_t* cells, std::uint8_t* pixels);
void SixteenBySixteenSse2(const std::uint8_t* cells, std::uint8_t* pixels);

// avx2.cpp: only a CPU that reports AVX2 calls these. The bit kernels take frames of at
// least kFewestBitsAvx2 interior rows and as many columns.
void ThirtyTwoRowsAvx2(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                       const RowBands& bands);
// 32 columns by 16 rows: two 16 x 16 transposes side by side in the two lanes.
void ThirtyTwoBySixteenAvx2(const std::uint8_t* cells, std::uint8_t* pixels);
constexpr int kFewestBitsAvx2 = 32;
bool PackBitsAvx2(const std::uint8_t* grid, const Region& frame, BitPlanes& planes);
void StepBitsAvx2(const BitPlanes& cur, BitPlanes& next, std::uint8_t* nextGrid, const Region& frame);
void ShowBitsAvx2(const BitPlanes& planes, const Region& frame, std::uint8_t* screen);

// avx512.cpp: bit kernels only, with AVX-512 BW, VL and VBMI and GFNI, on any frame that
// is not empty; only a CPU that reports all of them calls these.
bool PackBitsAvx512(const std::uint8_t* grid, const Region& frame, BitPlanes& planes);
void StepBitsAvx512(const BitPlanes& cur, BitPlanes& next, std::uint8_t* nextGrid, const Region& frame);
void ShowBitsAvx512(const BitPlanes& planes, const Region& frame, std::uint8_t* screen);
#endif

#if defined(__wasm_simd128__)
// simd128.cpp: the WebAssembly build made with -msimd128. The bit kernels take frames
// with an interior row and at least kFewestBitsSimd128 columns.
void SixteenRowsSimd128(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                        const RowBands& bands);
void SixteenBySixteenSimd128(const std::uint8_t* cells, std::uint8_t* pixels);
constexpr int kFewestBitsSimd128 = 16;
bool PackBitsSimd128(const std::uint8_t* grid, const Region& frame, BitPlanes& planes);
void StepBitsSimd128(const BitPlanes& cur, BitPlanes& next, std::uint8_t* nextGrid, const Region& frame);
void ShowBitsSimd128(const BitPlanes& planes, const Region& frame, std::uint8_t* screen);
#endif

}  // namespace life
