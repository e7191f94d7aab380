// The AVX2 path's kernels, 32 cells at a time: the band step, the frame copy's tile,
// and the bit kernels of a run. Every function here is built for AVX2 on its own (a
// target attribute, not an option of the whole build), and only a CPU that reports AVX2
// ever calls them.
#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>

#include "life/paths.hpp"
#include "platform/platform.hpp"

namespace life {

// ---- Band kernels ---------------------------------------------------------------------
// Bands of 32 rows in an AVX2 register.

namespace {

__attribute__((target("avx2"))) inline __m256i Load(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The new bytes of one column from the eight-neighbour sum and its own cells: 1 where
// the sum is 3, the cell itself where it is 2, 0 elsewhere. A comparison gives -1 for
// true, so subtracting the "is 3" mask adds the 1 (the two masks never overlap).
__attribute__((target("avx2"))) inline __m256i Rule(__m256i sum, __m256i centre) {
    const __m256i kept = _mm256_and_si256(_mm256_cmpeq_epi8(sum, _mm256_set1_epi8(2)), centre);
    return _mm256_sub_epi8(kept, _mm256_cmpeq_epi8(sum, _mm256_set1_epi8(3)));
}

__attribute__((target("avx2"))) inline void Store(std::uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

__attribute__((target("avx2"))) inline void Band(const std::uint8_t* cur, std::uint8_t* next, std::size_t first,
                                                 int columns) {
    const std::uint8_t* p = cur + first;
    std::uint8_t* out = next + first;
    __m256i left = _mm256_add_epi8(_mm256_add_epi8(Load(p - kGridRows - 1), Load(p - kGridRows)),
                                   Load(p - kGridRows + 1));
    __m256i upDown = _mm256_add_epi8(Load(p - 1), Load(p + 1));
    __m256i centre = Load(p);
    __m256i middle = _mm256_add_epi8(upDown, centre);
    int c = 0;
    // Two columns a turn; each sum is begun before the value that takes over its
    // register is made, so nothing needs copying from one turn to the next.
    for (; c + 2 <= columns; c += 2, p += 2 * kGridRows, out += 2 * kGridRows) {
        __m256i sum = _mm256_add_epi8(left, upDown);
        const __m256i upDown1 = _mm256_add_epi8(Load(p + kGridRows - 1), Load(p + kGridRows + 1));
        const __m256i centre1 = Load(p + kGridRows);
        left = _mm256_add_epi8(upDown1, centre1);
        Store(out, Rule(_mm256_add_epi8(sum, left), centre));
        sum = _mm256_add_epi8(middle, upDown1);
        upDown = _mm256_add_epi8(Load(p + 2 * kGridRows - 1), Load(p + 2 * kGridRows + 1));
        centre = Load(p + 2 * kGridRows);
        middle = _mm256_add_epi8(upDown, centre);
        Store(out + kGridRows, Rule(_mm256_add_epi8(sum, middle), centre1));
    }
    if (c < columns) {
        const std::uint8_t* q = p + kGridRows;
        const __m256i right = _mm256_add_epi8(_mm256_add_epi8(Load(q - 1), Load(q + 1)), Load(q));
        Store(out, Rule(_mm256_add_epi8(_mm256_add_epi8(left, right), upDown), centre));
    }
}

}  // namespace

// AllBands written out: a function built for AVX2 cannot be handed to a template that is not.
__attribute__((target("avx2"))) void ThirtyTwoRowsAvx2(const std::uint8_t* cur, std::uint8_t* next,
                                                       std::size_t first, int columns, const RowBands& bands) {
    for (int c = 0; c < columns; c += kBlockColumns) {
        const int blockColumns = std::min(kBlockColumns, columns - c);
        const std::size_t top = first + static_cast<std::size_t>(c) * kGridRows;
        for (int b = 0; b < bands.count; ++b) Band(cur, next, top + bands.start[b], blockColumns);
    }
}

// ---- Tile kernels ---------------------------------------------------------------------
// A 32-column, 16-row tile in AVX2 registers. Register k holds 16 rows of grid column k
// in its lower lane and of column k + 16 in its upper lane; the interleaves work on the
// two lanes separately, so they carry out the 16 x 16 transposes of the left and the
// right half at once, and each register ends as one whole screen row of 32 pixels.

namespace {

constexpr int kRow = platform::kScreenWidth;

__attribute__((target("avx2"))) inline __m256i LoadColumns(const std::uint8_t* cells, int column) {
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(cells + (column + 16) * kGridRows),
                               reinterpret_cast<const __m128i*>(cells + column * kGridRows));
}

// Columns k and k + 16 for k in [first, first + 8) into out[j] = rows 2j and 2j + 1,
// eight cells each, in each lane.
__attribute__((target("avx2"))) inline void EightColumns(const std::uint8_t* cells, int first, __m256i out[8]) {
    __m256i a[8], b[8];
    for (int k = 0; k < 4; ++k) {
        const __m256i left = LoadColumns(cells, first + 2 * k), right = LoadColumns(cells, first + 2 * k + 1);
        a[2 * k] = _mm256_unpacklo_epi8(left, right);      // rows 0-7
        a[2 * k + 1] = _mm256_unpackhi_epi8(left, right);  // rows 8-15
    }
    for (int h = 0; h < 2; ++h) {  // columns 0-3, then 4-7, of the eight
        b[4 * h + 0] = _mm256_unpacklo_epi16(a[4 * h + 0], a[4 * h + 2]);  // rows 0-3
        b[4 * h + 1] = _mm256_unpackhi_epi16(a[4 * h + 0], a[4 * h + 2]);  // rows 4-7
        b[4 * h + 2] = _mm256_unpacklo_epi16(a[4 * h + 1], a[4 * h + 3]);  // rows 8-11
        b[4 * h + 3] = _mm256_unpackhi_epi16(a[4 * h + 1], a[4 * h + 3]);  // rows 12-15
    }
    for (int q = 0; q < 4; ++q) {
        out[2 * q] = _mm256_unpacklo_epi32(b[q], b[4 + q]);
        out[2 * q + 1] = _mm256_unpackhi_epi32(b[q], b[4 + q]);
    }
}

}  // namespace

__attribute__((target("avx2"))) void ThirtyTwoBySixteenAvx2(const std::uint8_t* cells, std::uint8_t* pixels) {
    __m256i left[8], right[8];
    EightColumns(cells, 0, left);
    EightColumns(cells, 8, right);
    for (int k = 0; k < 8; ++k) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + 2 * k * kRow),
                            _mm256_unpacklo_epi64(left[k], right[k]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + (2 * k + 1) * kRow),
                            _mm256_unpackhi_epi64(left[k], right[k]));
    }
}

// ---- Bit kernels ----------------------------------------------------------------------
// The bit kernels in AVX2 registers, eight columns' words to a register: the layout and
// the passes of the AVX-512 version, with what AVX2 lacks made otherwise. Bits come from
// bytes by a byte-sign mask and go back by a byte shuffle; a column's last window is
// moved up to end on the bottom row and a screen row's last block left to end on the
// frame's right column, as AVX2 has no byte-masked store, so the frame must have at least
// 32 interior rows and 32 columns. Only a CPU that reports AVX2 calls these functions.

namespace {

// One word of three-cell column sums (cell above + cell + cell below) as two bit planes,
// and the new cells' windows of 32 rows as they are written out.
alignas(64) std::uint32_t sumLow[kPlaneStride];
alignas(64) std::uint32_t sumHigh[kPlaneStride];
alignas(64) std::uint32_t windows[kPlaneWords][kPlaneStride];

__attribute__((target("avx2"))) inline __m256i LoadU(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"))) inline void StoreU(std::uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
__attribute__((target("avx2"))) inline void StoreBytes(std::uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}


// 32 bits into 32 bytes of 0 or 1, bit j into byte j.
__attribute__((target("avx2"))) inline __m256i Spread(std::uint32_t bits) {
    const __m256i byteOf = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,
                                            3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bitOf = _mm256_set1_epi64x(0x8040201008040201LL);
    const __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), byteOf);
    return _mm256_min_epu8(_mm256_and_si256(v, bitOf), _mm256_set1_epi8(1));
}

// The three-cell sums of word k for columns from x1 on, to at least x2 + 7.
__attribute__((target("avx2"))) void ColumnSums(const BitPlanes& p, int k, int x1, int x2) {
    for (int x = x1; x <= x2 + 7; x += 8) {
        const __m256i c = LoadU(&p.word[k + 1][x]);
        const __m256i up = _mm256_or_si256(_mm256_slli_epi32(c, 1), _mm256_srli_epi32(LoadU(&p.word[k][x]), 31));
        const __m256i down =
            _mm256_or_si256(_mm256_srli_epi32(c, 1), _mm256_slli_epi32(LoadU(&p.word[k + 2][x]), 31));
        const __m256i upC = _mm256_xor_si256(up, c);
        StoreU(&sumLow[x], _mm256_xor_si256(upC, down));
        StoreU(&sumHigh[x], _mm256_or_si256(_mm256_and_si256(up, c), _mm256_and_si256(down, upC)));
    }
}

// The rule on word k as in the AVX-512 version; only the rows in `rows` of the columns
// left to right change in `next` (the lanes past `right` are written back as they were).
__attribute__((target("avx2"))) void Rule(const BitPlanes& cur, BitPlanes& next, int k, int left, int right,
                                          std::uint32_t rows) {
    const __m256i rowMask = _mm256_set1_epi32(static_cast<int>(rows));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int x = left; x <= right; x += 8) {
        const __m256i l0 = LoadU(&sumLow[x - 1]), l1 = LoadU(&sumHigh[x - 1]);
        const __m256i m0 = LoadU(&sumLow[x]), m1 = LoadU(&sumHigh[x]);
        const __m256i r0 = LoadU(&sumLow[x + 1]), r1 = LoadU(&sumHigh[x + 1]);
        const __m256i lm0 = _mm256_xor_si256(l0, m0);
        const __m256i ones = _mm256_xor_si256(lm0, r0);  // bit 0 of the total
        const __m256i carry = _mm256_or_si256(_mm256_and_si256(l0, m0), _mm256_and_si256(r0, lm0));
        // The twos, l1 + m1 + r1 + carry, as two pairs each worth 0 (neither), 1 (a) or 2 (b).
        const __m256i a1 = _mm256_xor_si256(l1, m1), b1 = _mm256_and_si256(l1, m1);
        const __m256i a2 = _mm256_xor_si256(r1, carry), b2 = _mm256_and_si256(r1, carry);
        const __m256i twosOne = _mm256_andnot_si256(_mm256_or_si256(b1, b2), _mm256_xor_si256(a1, a2));
        const __m256i twosTwo = _mm256_or_si256(_mm256_and_si256(a1, a2),
                                                _mm256_andnot_si256(_mm256_or_si256(a1, a2), _mm256_xor_si256(b1, b2)));
        const __m256i cell = LoadU(&cur.word[k + 1][x]);
        const __m256i born = _mm256_or_si256(_mm256_and_si256(ones, twosOne),
                                             _mm256_andnot_si256(ones, _mm256_and_si256(twosTwo, cell)));
        const __m256i inside = _mm256_and_si256(rowMask, _mm256_cmpgt_epi32(_mm256_set1_epi32(right - x + 1), lanes));
        const __m256i old = LoadU(&next.word[k + 1][x]);
        StoreU(&next.word[k + 1][x], _mm256_or_si256(_mm256_and_si256(born, inside), _mm256_andnot_si256(inside, old)));
    }
}

}  // namespace

__attribute__((target("avx2"))) bool PackBitsAvx2(const std::uint8_t* grid, const Region& frame, BitPlanes& planes) {
    __m256i seen = _mm256_setzero_si256();
    for (int x = frame.X1; x <= frame.X2; ++x) {
        const std::uint8_t* column = grid + x * kGridRows;
        for (int k = 0; k < kPlaneWords - 1; ++k) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + 32 * k));
            seen = _mm256_or_si256(seen, v);
            planes.word[k + 1][x] = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 7)));
        }
        // Rows 168 to 199, as in the AVX-512 version.
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + kGridRows - 32));
        seen = _mm256_or_si256(seen, v);
        planes.word[kPlaneWords][x] = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(v, 7))) >> 24;
    }
    return _mm256_testz_si256(seen, _mm256_set1_epi8(static_cast<char>(0xFE)));
}

__attribute__((target("avx2"))) void StepBitsAvx2(const BitPlanes& cur, BitPlanes& next, std::uint8_t* nextGrid,
                                              const Region& frame) {
    const int left = frame.X1 + 1, right = frame.X2 - 1, top = frame.Y1 + 1, bottom = frame.Y2 - 1;
    for (int k = top / 32; k <= bottom / 32; ++k) {
        ColumnSums(cur, k, frame.X1, frame.X2);
        Rule(cur, next, k, left, right, BitRange(std::max(top - 32 * k, 0), std::min(bottom - 32 * k, 31)));
    }
    // Windows of 32 interior rows, the last moved up to end on the bottom row (it writes
    // some bytes a second time, the same ones).
    int start[kPlaneWords];
    int count = 0;
    for (int y = top;; y += 32) {
        const bool last = y + 31 >= bottom;
        const int from = last ? bottom - 31 : y;
        start[count] = from;
        const int k = from / 32;
        const __m128i shift = _mm_cvtsi32_si128(from % 32), back = _mm_cvtsi32_si128(32 - from % 32);
        for (int x = left; x <= right; x += 8) {
            StoreU(&windows[count][x], _mm256_or_si256(_mm256_srl_epi32(LoadU(&next.word[k + 1][x]), shift),
                                                       _mm256_sll_epi32(LoadU(&next.word[k + 2][x]), back)));
        }
        ++count;
        if (last) break;
    }
    for (int x = left; x <= right; ++x) {
        std::uint8_t* column = nextGrid + x * kGridRows;
        for (int w = 0; w < count; ++w) StoreBytes(column + start[w], Spread(windows[w][x]));
    }
}

// Blocks of 32 columns by 32 rows regrouped from column words: byte shuffles and
// interleaves gather byte g of the 32 columns' words (rows 8g to 8g + 7) into one
// register, in which bit i of byte j is row 8g + i of column j, so that a shift and a
// mask give a row's 32 pixels. A strip of 32 rows is regrouped whole before its pixels
// are written line by line.
__attribute__((target("avx2"))) void ShowBitsAvx2(const BitPlanes& planes, const Region& frame, std::uint8_t* screen) {
    constexpr int kBlocks = platform::kScreenWidth / 32;
    // In each lane, byte 4c + g (byte g of column c's word) to 4g + c.
    const __m256i byGroup = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1,
                                             5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i one = _mm256_set1_epi8(1);
    __m256i strip[kBlocks][4];  // each block's four groups of eight rows
    int at[kBlocks];            // each block's first column
    const int blocks = (frame.X2 - frame.X1) / 32 + 1;
    for (int n = 0; n < blocks; ++n) at[n] = std::min(frame.X1 + 32 * n, frame.X2 - 31);
    for (int k = frame.Y1 / 32; k <= frame.Y2 / 32; ++k) {
        for (int n = 0; n < blocks; ++n) {
            __m256i r[4];
            for (int o = 0; o < 4; ++o) r[o] = _mm256_shuffle_epi8(LoadU(&planes.word[k + 1][at[n] + 8 * o]), byGroup);
            const __m256i t0 = _mm256_unpacklo_epi32(r[0], r[1]), t1 = _mm256_unpackhi_epi32(r[0], r[1]);
            const __m256i t2 = _mm256_unpacklo_epi32(r[2], r[3]), t3 = _mm256_unpackhi_epi32(r[2], r[3]);
            // The lanes hold columns 0-3, 8-11, 16-19, 24-27, then 4-7, ...: put in order.
            strip[n][0] = _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi64(t0, t2), inOrder);
            strip[n][1] = _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi64(t0, t2), inOrder);
            strip[n][2] = _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi64(t1, t3), inOrder);
            strip[n][3] = _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi64(t1, t3), inOrder);
        }
        const int first = std::max<int>(frame.Y1, 32 * k), last = std::min<int>(frame.Y2, 32 * k + 31);
        for (int y = first; y <= last; ++y) {
            const int row = y - 32 * k;
            const __m128i shift = _mm_cvtsi32_si128(row % 8);
            std::uint8_t* pixels = screen + y * platform::kScreenWidth;
            for (int n = 0; n < blocks; ++n) {
                StoreBytes(pixels + at[n], _mm256_and_si256(_mm256_srl_epi16(strip[n][row / 8], shift), one));
            }
        }
    }
}

}  // namespace life
#endif
