// The frame's cells at one bit a cell, and the kernels that step them and show them.
// Bits are a copy: every kernel that changes them writes the same cells into a byte
// grid in the same pass, so the grids stay what every other part of the program reads.
#pragma once

#include <cstdint>

#include "life/grid.hpp"

namespace life::step_bits {

// A column's 200 cells are seven 32-bit words, row 32k + j in bit j of word k.
constexpr int kWords = 7;
// Columns, with room past column 319 for the overhang of the last registers of a row,
// whose lanes are made from whatever is there and never written out.
constexpr int kStride = 352;

// Word k of column x is word[k + 1][x]; word[0] and word[kWords + 1] stay 0, so the
// rows above the top and below the bottom read as dead. Only the frame's columns and
// rows mean anything.
struct Planes {
    alignas(64) std::uint32_t word[kWords + 2][kStride];
};

// Bits lo to hi of a 32-bit word, 0 <= lo <= hi <= 31: the rows of a word a kernel changes.
constexpr std::uint32_t BitRange(int lo, int hi) {
    return static_cast<std::uint32_t>((std::uint64_t{2} << hi) - (std::uint64_t{1} << lo));
}

#if defined(__x86_64__)
// With AVX-512 BW, VL and VBMI and GFNI (Path::Avx512), on any frame that is not empty;
// with AVX2 (Path::Avx2), on frames of at least kFewestAvx2 interior rows and as many
// columns.
constexpr int kFewestAvx2 = 32;

// The frame's columns of `grid` into `planes`; false when one of their bytes is neither
// 0 nor 1 (the walk adds such bytes as they are; only the byte kernels do that too).
bool PackAvx512(const std::uint8_t* grid, const Region& frame, Planes& planes);
bool PackAvx2(const std::uint8_t* grid, const Region& frame, Planes& planes);

// One generation of the frame's interior from `cur` into `next` and into the byte grid
// `nextGrid` that `next` copies; the border and the outside of both stay as they are.
void StepAvx512(const Planes& cur, Planes& next, std::uint8_t* nextGrid, const Region& frame);
void StepAvx2(const Planes& cur, Planes& next, std::uint8_t* nextGrid, const Region& frame);

// The frame's cells, border included, onto the screen, as ShowRegion copies them.
void ShowAvx512(const Planes& planes, const Region& frame, std::uint8_t* screen);
void ShowAvx2(const Planes& planes, const Region& frame, std::uint8_t* screen);
#endif

#if defined(__wasm_simd128__)
// The same three with SIMD128 (Path::Simd128), on frames with an interior row and at
// least kFewestSimd128 columns.
constexpr int kFewestSimd128 = 16;
bool PackSimd128(const std::uint8_t* grid, const Region& frame, Planes& planes);
void StepSimd128(const Planes& cur, Planes& next, std::uint8_t* nextGrid, const Region& frame);
void ShowSimd128(const Planes& planes, const Region& frame, std::uint8_t* screen);
#endif

}  // namespace life::step_bits
