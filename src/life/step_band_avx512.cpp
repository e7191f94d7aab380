// Bands of 64 rows in an AVX-512 register (byte lanes need AVX-512BW). Only these
// functions are built for AVX-512, and only a CPU that reports it ever calls them.
#if defined(__x86_64__)
#include <immintrin.h>

#include "life/grid.hpp"
#include "life/step_bands.hpp"

#define LIFE_AVX512 __attribute__((target("avx512f,avx512bw")))

namespace life::step_bands {
namespace {

LIFE_AVX512 inline __m512i Load(const std::uint8_t* p) { return _mm512_loadu_si512(p); }

// As in the AVX2 kernel: 1 where the sum is 3, the cell itself where it is 2, else 0,
// with the comparisons' masks choosing the bytes.
LIFE_AVX512 inline __m512i Rule(__m512i sum, __m512i centre) {
    const __mmask64 two = _mm512_cmpeq_epi8_mask(sum, _mm512_set1_epi8(2));
    const __mmask64 three = _mm512_cmpeq_epi8_mask(sum, _mm512_set1_epi8(3));
    return _mm512_mask_mov_epi8(_mm512_maskz_mov_epi8(two, centre), three, _mm512_set1_epi8(1));
}

LIFE_AVX512 inline void Store(std::uint8_t* p, __m512i v) { _mm512_storeu_si512(p, v); }

LIFE_AVX512 inline void Band(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns) {
    const std::uint8_t* p = cur + first;
    std::uint8_t* out = next + first;
    __m512i left = _mm512_add_epi8(_mm512_add_epi8(Load(p - kGridRows - 1), Load(p - kGridRows)),
                                   Load(p - kGridRows + 1));
    __m512i upDown = _mm512_add_epi8(Load(p - 1), Load(p + 1));
    __m512i centre = Load(p);
    __m512i middle = _mm512_add_epi8(upDown, centre);
    int c = 0;
    for (; c + 2 <= columns; c += 2, p += 2 * kGridRows, out += 2 * kGridRows) {
        __m512i sum = _mm512_add_epi8(left, upDown);
        const __m512i upDown1 = _mm512_add_epi8(Load(p + kGridRows - 1), Load(p + kGridRows + 1));
        const __m512i centre1 = Load(p + kGridRows);
        left = _mm512_add_epi8(upDown1, centre1);
        Store(out, Rule(_mm512_add_epi8(sum, left), centre));
        sum = _mm512_add_epi8(middle, upDown1);
        upDown = _mm512_add_epi8(Load(p + 2 * kGridRows - 1), Load(p + 2 * kGridRows + 1));
        centre = Load(p + 2 * kGridRows);
        middle = _mm512_add_epi8(upDown, centre);
        Store(out + kGridRows, Rule(_mm512_add_epi8(sum, middle), centre1));
    }
    if (c < columns) {
        const std::uint8_t* q = p + kGridRows;
        const __m512i right = _mm512_add_epi8(_mm512_add_epi8(Load(q - 1), Load(q + 1)), Load(q));
        Store(out, Rule(_mm512_add_epi8(_mm512_add_epi8(left, right), upDown), centre));
    }
}

}  // namespace

LIFE_AVX512 void SixtyFourRowsAvx512(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                                     const Bands& bands) {
    for (int c = 0; c < columns; c += kBlockColumns) {
        const int blockColumns = std::min(kBlockColumns, columns - c);
        const std::size_t top = first + static_cast<std::size_t>(c) * kGridRows;
        for (int b = 0; b < bands.count; ++b) Band(cur, next, top + bands.start[b], blockColumns);
    }
}

}  // namespace life::step_bands
#endif
