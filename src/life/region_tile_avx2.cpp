// A 16-column, 32-row tile in AVX2 registers: each register holds 32 rows of one grid
// column, and the interleaves work on its two 16-byte lanes separately, so the lanes
// carry out two 16 x 16 transposes, the upper 16 rows and the lower 16, at once.
#if defined(__x86_64__)
#include <immintrin.h>

#include "life/grid.hpp"
#include "life/region_tiles.hpp"
#include "platform/platform.hpp"

namespace life::region_tiles {
namespace {

constexpr int kRow = platform::kScreenWidth;

__attribute__((target("avx2"))) inline __m256i LoadColumn(const std::uint8_t* cells, int column) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + column * kGridRows));
}

// Eight columns into out[k] = rows 2k and 2k + 1 (lower lane) and 16 + 2k and 17 + 2k
// (upper lane), eight cells each.
__attribute__((target("avx2"))) inline void EightColumns(const std::uint8_t* cells, __m256i out[8]) {
    __m256i a[8], b[8];
    for (int k = 0; k < 4; ++k) {
        const __m256i left = LoadColumn(cells, 2 * k), right = LoadColumn(cells, 2 * k + 1);
        a[2 * k] = _mm256_unpacklo_epi8(left, right);
        a[2 * k + 1] = _mm256_unpackhi_epi8(left, right);
    }
    for (int h = 0; h < 2; ++h) {
        b[4 * h + 0] = _mm256_unpacklo_epi16(a[4 * h + 0], a[4 * h + 2]);
        b[4 * h + 1] = _mm256_unpackhi_epi16(a[4 * h + 0], a[4 * h + 2]);
        b[4 * h + 2] = _mm256_unpacklo_epi16(a[4 * h + 1], a[4 * h + 3]);
        b[4 * h + 3] = _mm256_unpackhi_epi16(a[4 * h + 1], a[4 * h + 3]);
    }
    for (int q = 0; q < 4; ++q) {
        out[2 * q] = _mm256_unpacklo_epi32(b[q], b[4 + q]);
        out[2 * q + 1] = _mm256_unpackhi_epi32(b[q], b[4 + q]);
    }
}

__attribute__((target("avx2"))) inline void StoreRows(std::uint8_t* pixels, int row, __m256i both) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + row * kRow), _mm256_castsi256_si128(both));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + (row + 16) * kRow), _mm256_extracti128_si256(both, 1));
}

}  // namespace

__attribute__((target("avx2"))) void SixteenByThirtyTwoAvx2(const std::uint8_t* cells, std::uint8_t* pixels) {
    __m256i left[8], right[8];
    EightColumns(cells, left);
    EightColumns(cells + 8 * kGridRows, right);
    for (int k = 0; k < 8; ++k) {
        StoreRows(pixels, 2 * k, _mm256_unpacklo_epi64(left[k], right[k]));
        StoreRows(pixels, 2 * k + 1, _mm256_unpackhi_epi64(left[k], right[k]));
    }
}

}  // namespace life::region_tiles
#endif
