// The AVX-512 path's kernels: the bit kernels of a run alone (a lone step or copy on
// this path is the AVX2 one), with AVX-512's masks and three-input logic on 256-bit
// registers (the 512-bit ones gain nothing where the CPU splits them): a byte test gives
// 32 cells' bits in one instruction and a mask turns them back into 32 bytes in one;
// eight columns' words make a register. Every function here is built for the extensions
// named in LIFE_BITS_TARGET on its own, and only a CPU that reports all of them calls them.
#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>

#include "life/paths.hpp"
#include "platform/platform.hpp"

#define LIFE_BITS_TARGET __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi,gfni")))

namespace life {

namespace {

// _mm256_ternarylogic_epi32(a, b, c, table) computes any function of three inputs: the
// table is the function applied to these three bytes.
constexpr int kA = 0xF0, kB = 0xCC, kC = 0xAA;
constexpr int kXor3 = kA ^ kB ^ kC;
constexpr int kMajority = (kA & kB) | (kA & kC) | (kB & kC);
constexpr int kSelect = ((kA & kC) | (kB & ~kC)) & 0xFF;  // c ? a : b, bit by bit

// The new cells' windows of 32 rows as they are written out.
alignas(64) std::uint32_t windows[kPlaneWords][kPlaneStride];

LIFE_BITS_TARGET inline __m256i LoadU(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
LIFE_BITS_TARGET inline void StoreU(std::uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The first n lanes of 8 or 32, n >= 1.
inline __mmask8 FirstLanes8(int n) { return n >= 8 ? 0xFF : static_cast<__mmask8>((1u << n) - 1); }
inline std::uint32_t FirstLanes32(int n) { return n >= 32 ? ~0u : (1u << n) - 1; }

// The three-cell sums of word k (cell above + cell + cell below) of the eight columns
// from x, as two bit planes.
struct Sums {
    __m256i low, high;
};
LIFE_BITS_TARGET inline Sums ColumnSums(const BitPlanes& p, int k, int x) {
    const __m256i c = LoadU(&p.word[k + 1][x]);
    const __m256i up = _mm256_or_si256(_mm256_slli_epi32(c, 1), _mm256_srli_epi32(LoadU(&p.word[k][x]), 31));
    const __m256i down = _mm256_or_si256(_mm256_srli_epi32(c, 1), _mm256_slli_epi32(LoadU(&p.word[k + 2][x]), 31));
    return {_mm256_ternarylogic_epi32(up, c, down, kXor3), _mm256_ternarylogic_epi32(up, c, down, kMajority)};
}

// The new cells of word k in columns left to right, the sums of the three columns
// around each (0 to 3 each) making up the cell and its eight neighbours: a cell lives
// after the step when that total is 3, or 4 with the cell itself live. Only the rows in
// `rows` are written into `next`. Each register's sums are made once; the left and
// right neighbours' come from the registers beside it by lane shifts.
template <bool kEveryRow>
LIFE_BITS_TARGET void Rule(const BitPlanes& cur, BitPlanes& next, int k, int left, int right, std::uint32_t rows) {
    const __m256i rowMask = _mm256_set1_epi32(static_cast<int>(rows));
    // Lane 7 of `before` is column left - 1.
    const Sums first = ColumnSums(cur, k, left - 1);
    Sums before = {_mm256_alignr_epi32(first.low, first.low, 1), _mm256_alignr_epi32(first.high, first.high, 1)};
    Sums here = ColumnSums(cur, k, left);
    for (int x = left; x <= right; x += 8) {
        const Sums after = ColumnSums(cur, k, x + 8);
        const __m256i l0 = _mm256_alignr_epi32(here.low, before.low, 7), l1 = _mm256_alignr_epi32(here.high, before.high, 7);
        const __m256i m0 = here.low, m1 = here.high;
        const __m256i r0 = _mm256_alignr_epi32(after.low, here.low, 1), r1 = _mm256_alignr_epi32(after.high, here.high, 1);
        before = here;
        here = after;
        const __m256i ones = _mm256_ternarylogic_epi32(l0, m0, r0, kXor3);  // bit 0 of the total
        const __m256i carry = _mm256_ternarylogic_epi32(l0, m0, r0, kMajority);
        // The twos, l1 + m1 + r1 + carry, as two pairs each worth 0 (neither), 1 (a) or 2 (b).
        const __m256i a1 = _mm256_xor_si256(l1, m1), b1 = _mm256_and_si256(l1, m1);
        const __m256i a2 = _mm256_xor_si256(r1, carry), b2 = _mm256_and_si256(r1, carry);
        // Exactly one two: one pair worth 1, the other 0.
        const __m256i twosOne = _mm256_ternarylogic_epi32(_mm256_xor_si256(a1, a2), b1, b2, kA & ~kB & ~kC & 0xFF);
        // Exactly two: both pairs worth 1, or one worth 2 and the other 0.
        const __m256i twosTwo = _mm256_or_si256(
            _mm256_and_si256(a1, a2), _mm256_ternarylogic_epi32(_mm256_or_si256(a1, a2), b1, b2, (kB ^ kC) & ~kA & 0xFF));
        const __m256i cell = LoadU(&cur.word[k + 1][x]);
        const __m256i four = _mm256_ternarylogic_epi32(ones, twosTwo, cell, ~kA & kB & kC & 0xFF);
        const __m256i born = _mm256_or_si256(_mm256_and_si256(ones, twosOne), four);
        // A word wholly inside the frame's rows needs none of the old one.
        const __m256i kept =
            kEveryRow ? born : _mm256_ternarylogic_epi32(born, LoadU(&next.word[k + 1][x]), rowMask, kSelect);
        _mm256_mask_storeu_epi32(&next.word[k + 1][x], FirstLanes8(right - x + 1), kept);
    }
}

// The windows' bytes into columns left to right, `first` at the top interior row of
// column 0; the last window under `lastRows`. The count is fixed so that the loop over
// the windows unrolls.
template <int kCount>
LIFE_BITS_TARGET void WriteColumns(std::uint8_t* first, int left, int right, std::uint32_t lastRows) {
    const __m256i one = _mm256_set1_epi8(1);
    for (int x = left; x <= right; ++x) {
        std::uint8_t* column = first + x * kGridRows;
        for (int w = 0; w + 1 < kCount; ++w) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(column + 32 * w), _mm256_maskz_mov_epi8(windows[w][x], one));
        }
        _mm256_mask_storeu_epi8(column + 32 * (kCount - 1), lastRows, _mm256_maskz_mov_epi8(windows[kCount - 1][x], one));
    }
}

}  // namespace

LIFE_BITS_TARGET bool PackBitsAvx512(const std::uint8_t* grid, const Region& frame, BitPlanes& planes) {
    const __m256i one = _mm256_set1_epi8(1);
    __m256i seen = _mm256_setzero_si256();
    for (int x = frame.X1; x <= frame.X2; ++x) {
        const std::uint8_t* column = grid + x * kGridRows;
        for (int k = 0; k < kPlaneWords - 1; ++k) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + 32 * k));
            seen = _mm256_or_si256(seen, v);
            planes.word[k + 1][x] = _cvtmask32_u32(_mm256_test_epi8_mask(v, one));
        }
        // Rows 168 to 199, so that the last column reads nothing past the grid; rows 192
        // to 199 go to bits 0 to 7, and the bits of rows 200 on are 0.
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + kGridRows - 32));
        seen = _mm256_or_si256(seen, v);
        planes.word[kPlaneWords][x] = _cvtmask32_u32(_mm256_test_epi8_mask(v, one)) >> 24;
    }
    return _mm256_testz_si256(seen, _mm256_set1_epi8(static_cast<char>(0xFE)));
}

LIFE_BITS_TARGET void StepBitsAvx512(const BitPlanes& cur, BitPlanes& next, std::uint8_t* nextGrid, const Region& frame) {
    const int left = frame.X1 + 1, right = frame.X2 - 1, top = frame.Y1 + 1, bottom = frame.Y2 - 1;
    if (left > right || top > bottom) return;
    for (int k = top / 32; k <= bottom / 32; ++k) {
        const std::uint32_t rows = BitRange(std::max(top - 32 * k, 0), std::min(bottom - 32 * k, 31));
        if (rows == ~0u) {
            Rule<true>(cur, next, k, left, right, rows);
        } else {
            Rule<false>(cur, next, k, left, right, rows);
        }
    }
    // The interior's bytes in windows of 32 rows down each column, the last one under a
    // mask where it runs past the bottom row.
    int start[kPlaneWords];
    int count = 0;
    for (int y = top; y <= bottom; y += 32) {
        start[count++] = y;
        const int k = y / 32;
        const __m128i shift = _mm_cvtsi32_si128(y % 32), back = _mm_cvtsi32_si128(32 - y % 32);
        for (int x = left; x <= right; x += 8) {
            StoreU(&windows[count - 1][x], _mm256_or_si256(_mm256_srl_epi32(LoadU(&next.word[k + 1][x]), shift),
                                                           _mm256_sll_epi32(LoadU(&next.word[k + 2][x]), back)));
        }
    }
    const std::uint32_t lastRows = FirstLanes32(bottom - start[count - 1] + 1);
    std::uint8_t* const first = nextGrid + top;
    switch (count) {
        case 1: return WriteColumns<1>(first, left, right, lastRows);
        case 2: return WriteColumns<2>(first, left, right, lastRows);
        case 3: return WriteColumns<3>(first, left, right, lastRows);
        case 4: return WriteColumns<4>(first, left, right, lastRows);
        case 5: return WriteColumns<5>(first, left, right, lastRows);
        case 6: return WriteColumns<6>(first, left, right, lastRows);
        default: return WriteColumns<7>(first, left, right, lastRows);
    }
}

// Each block of 32 columns by 32 rows is turned from column words into row words: a
// byte permutation puts each 8 x 8 square of cells into a 64-bit lane, an affine
// transform over GF(2) with the identity transposes every such square, and byte and
// word interleaves gather the four squares of each row. A strip of 32 rows is turned
// whole before its pixels are written line by line, so that every cache line of the
// screen is written at once rather than in pieces that may each miss.
LIFE_BITS_TARGET void ShowBitsAvx512(const BitPlanes& planes, const Region& frame, std::uint8_t* screen) {
    // Output byte 8g + 7 - c takes byte g (rows 8g to 8g + 7) of column c's word; the
    // transform below reads the columns of a square in that reversed order.
    alignas(32) static constexpr std::uint8_t kSquares[32] = {
        28, 24, 20, 16, 12, 8, 4, 0, 29, 25, 21, 17, 13, 9, 5, 1,
        30, 26, 22, 18, 14, 10, 6, 2, 31, 27, 23, 19, 15, 11, 7, 3};
    constexpr int kBlocks = (platform::kScreenWidth + 31) / 32;
    const __m256i squares = _mm256_load_si256(reinterpret_cast<const __m256i*>(kSquares));
    const __m256i identity = _mm256_set1_epi64x(0x8040201008040201LL);
    const __m256i one = _mm256_set1_epi8(1);
    // Row words of a strip: block b's slot 8t + 4l + e holds row 4t + 16l + e.
    alignas(32) std::uint32_t strip[kBlocks][32];
    const int blocks = (frame.X2 - frame.X1) / 32 + 1;
    const std::uint32_t lastColumns = FirstLanes32(frame.X2 - frame.X1 + 1 - 32 * (blocks - 1));
    for (int k = frame.Y1 / 32; k <= frame.Y2 / 32; ++k) {
        for (int n = 0; n < blocks; ++n) {
            const int bx = frame.X1 + 32 * n;
            __m256i r[4];
            for (int o = 0; o < 4; ++o) {
                // (the zero-masking form: the plain one trips GCC 12's uninitialised warning)
                const __m256i v = _mm256_maskz_permutexvar_epi8(~0u, squares, LoadU(&planes.word[k + 1][bx + 8 * o]));
                // Byte 8g + i: row 8g + i of the octet's eight columns, column c in bit c.
                r[o] = _mm256_gf2p8affine_epi64_epi8(identity, v, 0);
            }
            const __m256i a = _mm256_unpacklo_epi8(r[0], r[1]), b = _mm256_unpackhi_epi8(r[0], r[1]);
            const __m256i c = _mm256_unpacklo_epi8(r[2], r[3]), d = _mm256_unpackhi_epi8(r[2], r[3]);
            StoreU(&strip[n][0], _mm256_unpacklo_epi16(a, c));
            StoreU(&strip[n][8], _mm256_unpackhi_epi16(a, c));
            StoreU(&strip[n][16], _mm256_unpacklo_epi16(b, d));
            StoreU(&strip[n][24], _mm256_unpackhi_epi16(b, d));
        }
        const int first = std::max<int>(frame.Y1, 32 * k), last = std::min<int>(frame.Y2, 32 * k + 31);
        for (int y = first; y <= last; ++y) {
            const int row = y - 32 * k;
            const int slot = (row % 16) / 4 * 8 + row / 16 * 4 + row % 4;
            std::uint8_t* pixels = screen + y * platform::kScreenWidth + frame.X1;
            // Plain stores where they can be: a masked store costs several times as much.
            for (int n = 0; n + 1 < blocks; ++n) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + 32 * n), _mm256_maskz_mov_epi8(strip[n][slot], one));
            }
            const __m256i lastPixels = _mm256_maskz_mov_epi8(strip[blocks - 1][slot], one);
            if (lastColumns == ~0u) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + 32 * (blocks - 1)), lastPixels);
            } else {
                _mm256_mask_storeu_epi8(pixels + 32 * (blocks - 1), lastColumns, lastPixels);
            }
        }
    }
}

}  // namespace life
#endif
