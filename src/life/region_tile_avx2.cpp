// A 32-column, 16-row tile in AVX2 registers. Register k holds 16 rows of grid column k
// in its lower lane and of column k + 16 in its upper lane; the interleaves work on the
// two lanes separately, so they carry out the 16 x 16 transposes of the left and the
// right half at once, and each register ends as one whole screen row of 32 pixels.
#if defined(__x86_64__)
#include <immintrin.h>

#include "life/grid.hpp"
#include "life/region_tiles.hpp"
#include "platform/platform.hpp"

namespace life::region_tiles {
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

}  // namespace life::region_tiles
#endif
