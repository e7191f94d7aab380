// StepGeneration: the interior cut into bands of rows, each band swept across every
// interior column by the widest kernel the active path has that fits the frame.
#include "life/step.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "life/grid.hpp"
#include "life/reference.hpp"
#include "life/simd_path.hpp"
#include "life/step_bands.hpp"

namespace life {
namespace {

struct Kernel {
    int rows;
    step_bands::Kernel run;
};

// Widest first; every list ends with the one-row kernel, which fits any frame.
constexpr Kernel kPortable[] = {{8, step_bands::EightRowsPortable}, {1, step_bands::OneRow}};
#if defined(__x86_64__)
constexpr Kernel kSse2[] = {
    {16, step_bands::SixteenRowsSse2}, {8, step_bands::EightRowsSse2}, {1, step_bands::OneRow}};
constexpr Kernel kAvx2[] = {{32, step_bands::ThirtyTwoRowsAvx2},
                            {16, step_bands::SixteenRowsSse2},
                            {8, step_bands::EightRowsSse2},
                            {1, step_bands::OneRow}};
#endif

#if defined(__wasm_simd128__)
constexpr Kernel kSimd128[] = {
    {16, step_bands::SixteenRowsSimd128}, {8, step_bands::EightRowsPortable}, {1, step_bands::OneRow}};
#endif

std::span<const Kernel> KernelsOf(Path path) {
    switch (path) {
#if defined(__wasm_simd128__)
        case Path::Simd128:
            return kSimd128;
#endif
#if defined(__x86_64__)
        case Path::Avx2:
        case Path::Avx512:  // its own kernels are for runs (life/run_generation.hpp)
            return kAvx2;
        case Path::Sse2:
            return kSse2;
#endif
        default:
            return kPortable;
    }
}

// Bands of `height` rows over `rows` interior rows, the last one moved up to end on the
// last interior row. Where it costs no extra band, every band but the first starts on an
// address that is a multiple of 8: a column is 200 bytes, so then at most three columns
// in eight have stores that straddle two cache lines, against four otherwise, and the
// difference shows.
step_bands::Bands PlanBands(int rows, int height, std::uintptr_t top) {
    step_bands::Bands plain{0, {}}, aligned{0, {}};
    int r = 0;
    for (; r + height <= rows; r += height) plain.start[plain.count++] = r;
    if (r < rows) plain.start[plain.count++] = rows - height;
    if (height < 8) return plain;
    const int phase = static_cast<int>(top % 8);
    aligned.start[aligned.count++] = 0;
    for (r = 0; r + height < rows;) {
        if (aligned.count == plain.count) return plain;
        // At most 7 rows back from the end of the band before, so no row is missed.
        r = std::min((phase + r + height) / 8 * 8 - phase, rows - height);
        aligned.start[aligned.count++] = r;
    }
    return aligned;
}

}  // namespace

void StepGeneration() {
    const Path path = ActivePath();
    if (path == Path::Reference) {
        reference::StepGeneration();
        return;
    }
    const int columns = LifeRegion.X2 - LifeRegion.X1 - 1;
    const int rows = LifeRegion.Y2 - LifeRegion.Y1 - 1;
    if (columns >= 1 && rows >= 1) {
        const std::span<const Kernel> kernels = KernelsOf(path);
        std::size_t k = 0;
        while (kernels[k].rows > rows) ++k;
        const Kernel kernel = kernels[k];
        std::uint8_t* next = NextGrid->data();
        const std::size_t first = CellIndex(LifeRegion.X1 + 1, LifeRegion.Y1 + 1);
        const step_bands::Bands bands = PlanBands(rows, kernel.rows, reinterpret_cast<std::uintptr_t>(next + first));
        kernel.run(CurrentGrid->data(), next, first, columns, bands);
    }
    std::swap(CurrentGrid, NextGrid);
}

}  // namespace life
