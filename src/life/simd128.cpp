// The SIMD128 path's kernels, 16 cells at a time in WebAssembly: the band step, the
// frame copy's tile and the bit kernels of a run. Built only into the WebAssembly build
// made with -msimd128, for engines that have it.
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

#include <algorithm>

#include "life/paths.hpp"
#include "platform/platform.hpp"

namespace life {

// ---- Band kernels ---------------------------------------------------------------------
// Bands of 16 rows in a WebAssembly SIMD128 register: the SSE2 kernel's sums and masks
// in the web's vector instructions, for a build made with -msimd128.

namespace {

v128_t Load(const std::uint8_t* p) { return wasm_v128_load(p); }

void Rows(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns) {
    const v128_t two = wasm_i8x16_splat(2), three = wasm_i8x16_splat(3);
    const std::uint8_t* p = cur + first;
    v128_t left =
        wasm_i8x16_add(wasm_i8x16_add(Load(p - kGridRows - 1), Load(p - kGridRows)), Load(p - kGridRows + 1));
    v128_t upDown = wasm_i8x16_add(Load(p - 1), Load(p + 1));
    v128_t centre = Load(p);
    v128_t middle = wasm_i8x16_add(upDown, centre);
    for (int c = 0; c < columns; ++c) {
        const std::uint8_t* q = p + (c + 1) * kGridRows;
        const v128_t rightUpDown = wasm_i8x16_add(Load(q - 1), Load(q + 1));
        const v128_t rightCentre = Load(q);
        const v128_t right = wasm_i8x16_add(rightUpDown, rightCentre);
        const v128_t sum = wasm_i8x16_add(wasm_i8x16_add(left, right), upDown);
        // A comparison gives -1 for true: subtracting the "is 3" mask adds the 1 there.
        const v128_t kept = wasm_v128_and(wasm_i8x16_eq(sum, two), centre);
        wasm_v128_store(next + first + static_cast<std::size_t>(c) * kGridRows,
                        wasm_i8x16_sub(kept, wasm_i8x16_eq(sum, three)));
        left = middle;
        middle = right;
        upDown = rightUpDown;
        centre = rightCentre;
    }
}

}  // namespace

void SixteenRowsSimd128(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                        const RowBands& bands) {
    AllBands<Rows>(cur, next, first, columns, bands);
}

// ---- Tile kernels ---------------------------------------------------------------------
// A 16 x 16 tile transposed in WebAssembly SIMD128 registers by the SSE2 tile's rounds
// of interleaves, written as shuffles.

namespace {

constexpr int kRow = platform::kScreenWidth;

v128_t Low8(v128_t a, v128_t b) {
    return wasm_i8x16_shuffle(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
v128_t High8(v128_t a, v128_t b) {
    return wasm_i8x16_shuffle(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}
v128_t Low16(v128_t a, v128_t b) { return wasm_i16x8_shuffle(a, b, 0, 8, 1, 9, 2, 10, 3, 11); }
v128_t High16(v128_t a, v128_t b) { return wasm_i16x8_shuffle(a, b, 4, 12, 5, 13, 6, 14, 7, 15); }
v128_t Low32(v128_t a, v128_t b) { return wasm_i32x4_shuffle(a, b, 0, 4, 1, 5); }
v128_t High32(v128_t a, v128_t b) { return wasm_i32x4_shuffle(a, b, 2, 6, 3, 7); }

// Eight columns of 16 rows into out[k] = rows 2k and 2k + 1, eight cells each.
void EightColumns(const std::uint8_t* cells, v128_t out[8]) {
    v128_t a[8], b[8];
    for (int k = 0; k < 4; ++k) {
        const v128_t left = wasm_v128_load(cells + 2 * k * kGridRows);
        const v128_t right = wasm_v128_load(cells + (2 * k + 1) * kGridRows);
        a[2 * k] = Low8(left, right);       // rows 0-7
        a[2 * k + 1] = High8(left, right);  // rows 8-15
    }
    for (int h = 0; h < 2; ++h) {  // columns 0-3, then 4-7
        b[4 * h + 0] = Low16(a[4 * h + 0], a[4 * h + 2]);   // rows 0-3
        b[4 * h + 1] = High16(a[4 * h + 0], a[4 * h + 2]);  // rows 4-7
        b[4 * h + 2] = Low16(a[4 * h + 1], a[4 * h + 3]);   // rows 8-11
        b[4 * h + 3] = High16(a[4 * h + 1], a[4 * h + 3]);  // rows 12-15
    }
    for (int q = 0; q < 4; ++q) {
        out[2 * q] = Low32(b[q], b[4 + q]);
        out[2 * q + 1] = High32(b[q], b[4 + q]);
    }
}

}  // namespace

void SixteenBySixteenSimd128(const std::uint8_t* cells, std::uint8_t* pixels) {
    v128_t left[8], right[8];
    EightColumns(cells, left);
    EightColumns(cells + 8 * kGridRows, right);
    for (int k = 0; k < 8; ++k) {
        wasm_v128_store(pixels + 2 * k * kRow, wasm_i64x2_shuffle(left[k], right[k], 0, 2));
        wasm_v128_store(pixels + (2 * k + 1) * kRow, wasm_i64x2_shuffle(left[k], right[k], 1, 3));
    }
}

// ---- Bit kernels ----------------------------------------------------------------------
// The bit kernels in WebAssembly SIMD128 registers, four columns' words to a register:
// the layout and the rule of the AVX2 version at half its width. Bits come from bytes by
// a byte-sign mask and go back by byte shuffles. There is no byte-masked store, so the new
// cells go into the byte grid a whole word (32 rows of a column) at a time, rows beyond
// the interior included: those bits were read from the same grid's bytes, which nothing
// changes in a run, so their bytes are written again as they are. A screen row's last
// block is moved left to end on the frame's right column, so the frame must have at least
// 16 columns. Built only with -msimd128.

namespace {

// As in the AVX2 version: one word of three-cell column sums as two bit planes.
alignas(16) std::uint32_t sumLow[kPlaneStride];
alignas(16) std::uint32_t sumHigh[kPlaneStride];

inline v128_t LoadU(const std::uint32_t* p) { return wasm_v128_load(p); }
inline void StoreU(std::uint32_t* p, v128_t v) { wasm_v128_store(p, v); }

// The three-cell sums of word k for columns from x1 on, to at least x2 + 3.
void ColumnSums(const BitPlanes& p, int k, int x1, int x2) {
    for (int x = x1; x <= x2 + 3; x += 4) {
        const v128_t c = LoadU(&p.word[k + 1][x]);
        const v128_t up = wasm_v128_or(wasm_i32x4_shl(c, 1), wasm_u32x4_shr(LoadU(&p.word[k][x]), 31));
        const v128_t down = wasm_v128_or(wasm_u32x4_shr(c, 1), wasm_i32x4_shl(LoadU(&p.word[k + 2][x]), 31));
        const v128_t upC = wasm_v128_xor(up, c);
        StoreU(&sumLow[x], wasm_v128_xor(upC, down));
        StoreU(&sumHigh[x], wasm_v128_or(wasm_v128_and(up, c), wasm_v128_and(down, upC)));
    }
}

// Lane c of `words` (a column's word k) into its 32 bytes at `column`, bit j into byte
// j; only 8 for the last word, rows 192 to 199. Bytes replicated by constant shuffles (a
// swizzle's indices are checked at run time), a bit picked in each and made 0 or 1.
template <int c>
inline void ExpandLane(v128_t words, std::uint8_t* column, bool lastWord) {
    const v128_t bitOf = wasm_u64x2_splat(0x8040201008040201ULL);
    const v128_t one = wasm_i8x16_splat(1);
    constexpr int b = 4 * c;
    const v128_t low = wasm_i8x16_shuffle(words, words, b, b, b, b, b, b, b, b, b + 1, b + 1, b + 1, b + 1, b + 1,
                                          b + 1, b + 1, b + 1);
    const v128_t lowBytes = wasm_u8x16_min(wasm_v128_and(low, bitOf), one);
    if (lastWord) {
        wasm_v128_store64_lane(column, lowBytes, 0);
        return;
    }
    const v128_t high = wasm_i8x16_shuffle(words, words, b + 2, b + 2, b + 2, b + 2, b + 2, b + 2, b + 2, b + 2, b + 3,
                                           b + 3, b + 3, b + 3, b + 3, b + 3, b + 3, b + 3);
    wasm_v128_store(column, lowBytes);
    wasm_v128_store(column + 16, wasm_u8x16_min(wasm_v128_and(high, bitOf), one));
}

// The rule on word k as in the AVX2 version (wasm_v128_andnot(a, b) is a & ~b); only
// the rows in `rows` of the columns left to right change in `next`, whose words for
// those columns then go into `nextGrid`'s bytes.
void Rule(const BitPlanes& cur, BitPlanes& next, std::uint8_t* nextGrid, int k, int left, int right, std::uint32_t rows) {
    const v128_t rowMask = wasm_u32x4_splat(rows);
    const v128_t lanes = wasm_i32x4_make(0, 1, 2, 3);
    const bool whole = rows == ~std::uint32_t{0};  // no row of `next` to keep but past `right`
    const bool lastWord = k == kPlaneWords - 1;
    const std::uint32_t* cells = cur.word[k + 1];
    std::uint32_t* out = next.word[k + 1];
    for (int x = left; x <= right; x += 4) {
        const v128_t l0 = LoadU(&sumLow[x - 1]), l1 = LoadU(&sumHigh[x - 1]);
        const v128_t m0 = LoadU(&sumLow[x]), m1 = LoadU(&sumHigh[x]);
        const v128_t r0 = LoadU(&sumLow[x + 1]), r1 = LoadU(&sumHigh[x + 1]);
        const v128_t lm0 = wasm_v128_xor(l0, m0);
        const v128_t ones = wasm_v128_xor(lm0, r0);
        const v128_t carry = wasm_v128_or(wasm_v128_and(l0, m0), wasm_v128_and(r0, lm0));
        const v128_t a1 = wasm_v128_xor(l1, m1), b1 = wasm_v128_and(l1, m1);
        const v128_t a2 = wasm_v128_xor(r1, carry), b2 = wasm_v128_and(r1, carry);
        const v128_t twosOne = wasm_v128_andnot(wasm_v128_xor(a1, a2), wasm_v128_or(b1, b2));
        const v128_t twosTwo =
            wasm_v128_or(wasm_v128_and(a1, a2), wasm_v128_andnot(wasm_v128_xor(b1, b2), wasm_v128_or(a1, a2)));
        const v128_t born =
            wasm_v128_or(wasm_v128_and(ones, twosOne), wasm_v128_andnot(wasm_v128_and(twosTwo, LoadU(&cells[x])), ones));
        std::uint8_t* column = nextGrid + x * kGridRows + 32 * k;
        if (whole && x + 3 <= right) {
            StoreU(&out[x], born);
        } else {
            const v128_t inside = wasm_v128_and(rowMask, wasm_i32x4_gt(wasm_i32x4_splat(right - x + 1), lanes));
            StoreU(&out[x], wasm_v128_bitselect(born, LoadU(&out[x]), inside));
        }
        const v128_t words = LoadU(&out[x]);
        ExpandLane<0>(words, column, lastWord);
        if (x + 1 > right) break;
        ExpandLane<1>(words, column + kGridRows, lastWord);
        if (x + 2 > right) break;
        ExpandLane<2>(words, column + 2 * kGridRows, lastWord);
        if (x + 3 > right) break;
        ExpandLane<3>(words, column + 3 * kGridRows, lastWord);
    }
}

}  // namespace

bool PackBitsSimd128(const std::uint8_t* grid, const Region& frame, BitPlanes& planes) {
    v128_t seen = wasm_i32x4_splat(0);
    auto bits = [&seen](const std::uint8_t* p) {
        const v128_t v = wasm_v128_load(p);
        seen = wasm_v128_or(seen, v);
        return static_cast<std::uint32_t>(wasm_i8x16_bitmask(wasm_i8x16_shl(v, 7)));
    };
    for (int x = frame.X1; x <= frame.X2; ++x) {
        const std::uint8_t* column = grid + x * kGridRows;
        for (int k = 0; k < kPlaneWords - 1; ++k) {
            planes.word[k + 1][x] = bits(column + 32 * k) | bits(column + 32 * k + 16) << 16;
        }
        // Rows 192 to 199 from the column's last 16 bytes, so the last column reads no
        // byte past the grid.
        planes.word[kPlaneWords][x] = bits(column + kGridRows - 16) >> 8;
    }
    return !wasm_v128_any_true(wasm_v128_and(seen, wasm_i8x16_splat(static_cast<std::int8_t>(0xFE))));
}

void StepBitsSimd128(const BitPlanes& cur, BitPlanes& next, std::uint8_t* nextGrid, const Region& frame) {
    const int left = frame.X1 + 1, right = frame.X2 - 1, top = frame.Y1 + 1, bottom = frame.Y2 - 1;
    for (int k = top / 32; k <= bottom / 32; ++k) {
        ColumnSums(cur, k, frame.X1, frame.X2);
        Rule(cur, next, nextGrid, k, left, right,
             BitRange(std::max(top - 32 * k, 0), std::min(bottom - 32 * k, 31)));
    }
}

// Blocks of 16 columns by 32 rows regrouped from column words: a byte shuffle and a 4 x 4
// transpose of 32-bit lanes gather byte g of the 16 columns' words (rows 8g to 8g + 7)
// into one register, in which bit i of byte j is row 8g + i of column j, so that a shift
// and a mask give 16 pixels of a row.
void ShowBitsSimd128(const BitPlanes& planes, const Region& frame, std::uint8_t* screen) {
    const v128_t one = wasm_i8x16_splat(1);
    const int blocks = (frame.X2 - frame.X1) / 16 + 1;
    for (int k = frame.Y1 / 32; k <= frame.Y2 / 32; ++k) {
        const int first = std::max<int>(frame.Y1, 32 * k), last = std::min<int>(frame.Y2, 32 * k + 31);
        for (int n = 0; n < blocks; ++n) {
            const int at = std::min(frame.X1 + 16 * n, frame.X2 - 15);
            v128_t r[4];
            for (int o = 0; o < 4; ++o) {
                // Byte 4c + g (byte g of column c's word) to 4g + c.
                const v128_t v = LoadU(&planes.word[k + 1][at + 4 * o]);
                r[o] = wasm_i8x16_shuffle(v, v, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
            }
            const v128_t t0 = wasm_i32x4_shuffle(r[0], r[1], 0, 4, 1, 5), t1 = wasm_i32x4_shuffle(r[0], r[1], 2, 6, 3, 7);
            const v128_t t2 = wasm_i32x4_shuffle(r[2], r[3], 0, 4, 1, 5), t3 = wasm_i32x4_shuffle(r[2], r[3], 2, 6, 3, 7);
            const v128_t group[4] = {wasm_i32x4_shuffle(t0, t2, 0, 1, 4, 5), wasm_i32x4_shuffle(t0, t2, 2, 3, 6, 7),
                                     wasm_i32x4_shuffle(t1, t3, 0, 1, 4, 5), wasm_i32x4_shuffle(t1, t3, 2, 3, 6, 7)};
            std::uint8_t* pixels = screen + at;
            for (int g = 0; g < 4; ++g) {
                const int y0 = 32 * k + 8 * g;
                if (y0 >= first && y0 + 7 <= last) {
                    // Constant shifts: a wasm shift by a variable masks its count first.
                    for (int i = 0; i < 8; ++i) {
                        wasm_v128_store(pixels + (y0 + i) * platform::kScreenWidth,
                                        wasm_v128_and(wasm_u16x8_shr(group[g], i), one));
                    }
                    continue;
                }
                for (int y = std::max(y0, first); y <= std::min(y0 + 7, last); ++y) {
                    wasm_v128_store(pixels + y * platform::kScreenWidth,
                                    wasm_v128_and(wasm_u16x8_shr(group[g], y - y0), one));
                }
            }
        }
    }
}

}  // namespace life
#endif
