// Bands of 32 rows in an AVX2 register. Only this function is built for AVX2, and
// only a CPU that reports it ever calls it.
#if defined(__x86_64__)
#include <immintrin.h>

#include "life/grid.hpp"
#include "life/step_bands.hpp"

namespace life::step_bands {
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
                                                       std::size_t first, int columns, const Bands& bands) {
    for (int c = 0; c < columns; c += kBlockColumns) {
        const int blockColumns = std::min(kBlockColumns, columns - c);
        const std::size_t top = first + static_cast<std::size_t>(c) * kGridRows;
        for (int b = 0; b < bands.count; ++b) Band(cur, next, top + bands.start[b], blockColumns);
    }
}

}  // namespace life::step_bands
#endif
