// The SSE2 path's kernels, 16 cells at a time (every x86-64 has SSE2, so nothing here
// needs a target of its own): the band step and the frame copy's tiles. The AVX2 path
// uses them too, for frames too low for its own.
#if defined(__x86_64__)
#include <emmintrin.h>

#include "life/paths.hpp"
#include "platform/platform.hpp"

namespace life {

// ---- Band kernels ---------------------------------------------------------------------
// Bands of 16 rows in an SSE2 register, and of 8 rows in its low half for short frames.

namespace {

struct Sixteen {
    static __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
};

// The upper half is loaded as zeros and never stored.
struct Eight {
    static __m128i Load(const std::uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
    static void Store(std::uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
};

template <class Lanes>
void Rows(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns) {
    const __m128i two = _mm_set1_epi8(2), three = _mm_set1_epi8(3);
    const std::uint8_t* p = cur + first;
    __m128i left = _mm_add_epi8(_mm_add_epi8(Lanes::Load(p - kGridRows - 1), Lanes::Load(p - kGridRows)),
                                Lanes::Load(p - kGridRows + 1));
    __m128i upDown = _mm_add_epi8(Lanes::Load(p - 1), Lanes::Load(p + 1));
    __m128i centre = Lanes::Load(p);
    __m128i middle = _mm_add_epi8(upDown, centre);
    for (int c = 0; c < columns; ++c) {
        const std::uint8_t* q = p + (c + 1) * kGridRows;
        const __m128i rightUpDown = _mm_add_epi8(Lanes::Load(q - 1), Lanes::Load(q + 1));
        const __m128i rightCentre = Lanes::Load(q);
        const __m128i right = _mm_add_epi8(rightUpDown, rightCentre);
        const __m128i sum = _mm_add_epi8(_mm_add_epi8(left, right), upDown);
        // A comparison gives -1 for true: subtracting the "is 3" mask adds the 1 there,
        // and where the sum is 2 that mask is 0.
        const __m128i kept = _mm_and_si128(_mm_cmpeq_epi8(sum, two), centre);
        Lanes::Store(next + first + static_cast<std::size_t>(c) * kGridRows,
                     _mm_sub_epi8(kept, _mm_cmpeq_epi8(sum, three)));
        left = middle;
        middle = right;
        upDown = rightUpDown;
        centre = rightCentre;
    }
}

}  // namespace

void EightRowsSse2(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns, const RowBands& bands) {
    AllBands<Rows<Eight>>(cur, next, first, columns, bands);
}

void SixteenRowsSse2(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                     const RowBands& bands) {
    AllBands<Rows<Sixteen>>(cur, next, first, columns, bands);
}

// ---- Tile kernels ---------------------------------------------------------------------
// Tiles transposed in SSE2 registers by rounds of interleaves: bytes of column pairs,
// then 16-bit pairs, then 32-bit, then 64-bit halves, each round doubling the run of
// one screen row that sits together in a register.

namespace {

constexpr int kRow = platform::kScreenWidth;

__m128i LoadColumn(const std::uint8_t* cells, int column) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + column * kGridRows));
}

// Eight columns of 16 rows into out[k] = rows 2k and 2k + 1, eight cells each.
void EightColumns(const std::uint8_t* cells, __m128i out[8]) {
    __m128i a[8], b[8];
    for (int k = 0; k < 4; ++k) {
        const __m128i left = LoadColumn(cells, 2 * k), right = LoadColumn(cells, 2 * k + 1);
        a[2 * k] = _mm_unpacklo_epi8(left, right);      // rows 0-7
        a[2 * k + 1] = _mm_unpackhi_epi8(left, right);  // rows 8-15
    }
    for (int h = 0; h < 2; ++h) {  // columns 0-3, then 4-7
        b[4 * h + 0] = _mm_unpacklo_epi16(a[4 * h + 0], a[4 * h + 2]);  // rows 0-3
        b[4 * h + 1] = _mm_unpackhi_epi16(a[4 * h + 0], a[4 * h + 2]);  // rows 4-7
        b[4 * h + 2] = _mm_unpacklo_epi16(a[4 * h + 1], a[4 * h + 3]);  // rows 8-11
        b[4 * h + 3] = _mm_unpackhi_epi16(a[4 * h + 1], a[4 * h + 3]);  // rows 12-15
    }
    for (int q = 0; q < 4; ++q) {
        out[2 * q] = _mm_unpacklo_epi32(b[q], b[4 + q]);
        out[2 * q + 1] = _mm_unpackhi_epi32(b[q], b[4 + q]);
    }
}

}  // namespace

void SixteenBySixteenSse2(const std::uint8_t* cells, std::uint8_t* pixels) {
    __m128i left[8], right[8];
    EightColumns(cells, left);
    EightColumns(cells + 8 * kGridRows, right);
    for (int k = 0; k < 8; ++k) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + 2 * k * kRow), _mm_unpacklo_epi64(left[k], right[k]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + (2 * k + 1) * kRow),
                         _mm_unpackhi_epi64(left[k], right[k]));
    }
}

void EightByEightSse2(const std::uint8_t* cells, std::uint8_t* pixels) {
    __m128i a[4];
    for (int k = 0; k < 4; ++k) {
        a[k] = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cells + 2 * k * kGridRows)),
                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cells + (2 * k + 1) * kGridRows)));
    }
    const __m128i b[4] = {_mm_unpacklo_epi16(a[0], a[1]), _mm_unpackhi_epi16(a[0], a[1]),
                          _mm_unpacklo_epi16(a[2], a[3]), _mm_unpackhi_epi16(a[2], a[3])};
    const __m128i rows[4] = {_mm_unpacklo_epi32(b[0], b[2]), _mm_unpackhi_epi32(b[0], b[2]),
                             _mm_unpacklo_epi32(b[1], b[3]), _mm_unpackhi_epi32(b[1], b[3])};
    for (int k = 0; k < 4; ++k) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels + 2 * k * kRow), rows[k]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels + (2 * k + 1) * kRow), _mm_unpackhi_epi64(rows[k], rows[k]));
    }
}

}  // namespace life
#endif
