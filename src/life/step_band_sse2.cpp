// Bands of 16 rows in an SSE2 register, and of 8 rows in its low half for short frames.
#if defined(__x86_64__)
#include <emmintrin.h>

#include "life/grid.hpp"
#include "life/step_bands.hpp"

namespace life::step_bands {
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

void EightRowsSse2(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns, const Bands& bands) {
    AllBands<Rows<Eight>>(cur, next, first, columns, bands);
}

void SixteenRowsSse2(const std::uint8_t* cur, std::uint8_t* next, std::size_t first, int columns,
                     const Bands& bands) {
    AllBands<Rows<Sixteen>>(cur, next, first, columns, bands);
}

}  // namespace life::step_bands
#endif
