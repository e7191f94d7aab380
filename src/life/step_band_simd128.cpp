// Bands of 16 rows in a WebAssembly SIMD128 register: the SSE2 kernel's sums and masks
// in the web's vector instructions, for a build made with -msimd128.
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

#include "life/grid.hpp"
#include "life/step_bands.hpp"

namespace life::step_bands {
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
                        const Bands& bands) {
    AllBands<Rows>(cur, next, first, columns, bands);
}

}  // namespace life::step_bands
#endif
