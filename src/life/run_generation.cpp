// RunGeneration: on the AVX-512, AVX2 and SIMD128 paths the frame's cells of both grids
// are kept in bits for the length of a run. Each generation steps the bits, writes the
// new interior into NextGrid's bytes in the same pass and puts the frame on the screen from
// the bits, so the grids hold at every poll exactly what the plain step would have left
// in them.
#include "life/run_generation.hpp"

#include <utility>

#include "life/grid.hpp"
#include "life/region_display.hpp"
#include "life/simd_path.hpp"
#include "life/step.hpp"
#include "life/step_bits.hpp"
#include "screen/screen.hpp"

namespace life {
namespace {

#if defined(__x86_64__) || defined(__wasm_simd128__)
// The engine's own storage, not grids: `nomemory` counts grid requests only.
step_bits::Planes planes[2];
int current = 0;  // planes[current] copies CurrentGrid, the other one NextGrid
// What the bits were read for; a different frame or grids mean reading them again.
const CellGrid* copies[2] = {nullptr, nullptr};
Region packedFrame = {0, 0, 0, 0};
bool held = false;      // the bits copy the grids' frames
bool bytesOnly = false;  // the frame has a byte other than 0 and 1: plain steps till the run ends

struct Kernels {
    bool (*pack)(const std::uint8_t*, const Region&, step_bits::Planes&);
    void (*step)(const step_bits::Planes&, step_bits::Planes&, std::uint8_t*, const Region&);
    void (*show)(const step_bits::Planes&, const Region&, std::uint8_t*);
    int fewestRows;     // interior rows of the frame
    int fewestColumns;  // columns of the frame
};
#if defined(__x86_64__)
constexpr Kernels kAvx512 = {step_bits::PackAvx512, step_bits::StepAvx512, step_bits::ShowAvx512, 1, 1};
constexpr Kernels kAvx2 = {step_bits::PackAvx2, step_bits::StepAvx2, step_bits::ShowAvx2, step_bits::kFewestAvx2,
                           step_bits::kFewestAvx2};
#else
constexpr Kernels kSimd128 = {step_bits::PackSimd128, step_bits::StepSimd128, step_bits::ShowSimd128,
                              1, step_bits::kFewestSimd128};
#endif
const Kernels* kernels = nullptr;  // those the bits were read with

bool SameFrame(const Region& a, const Region& b) {
    return a.X1 == b.X1 && a.X2 == b.X2 && a.Y1 == b.Y1 && a.Y2 == b.Y2;
}

bool Hold(bool gridsWritten) {
    const Region frame = LifeRegion;
    const Path path = ActivePath();
#if defined(__x86_64__)
    const Kernels* wanted = path == Path::Avx512 ? &kAvx512 : path == Path::Avx2 ? &kAvx2 : nullptr;
#else
    const Kernels* wanted = path == Path::Simd128 ? &kSimd128 : nullptr;
#endif
    if (wanted == nullptr || frame.X2 - frame.X1 + 1 < wanted->fewestColumns ||
        frame.Y2 - frame.Y1 - 1 < wanted->fewestRows) {
        return false;
    }
    if (gridsWritten) bytesOnly = false;
    if (bytesOnly) return false;
    if (gridsWritten || !held || kernels != wanted || copies[current] != CurrentGrid ||
        copies[1 - current] != NextGrid || !SameFrame(frame, packedFrame)) {
        kernels = wanted;
        current = 0;
        copies[0] = CurrentGrid;
        copies[1] = NextGrid;
        packedFrame = frame;
        held = kernels->pack(CurrentGrid->data(), frame, planes[0]) && kernels->pack(NextGrid->data(), frame, planes[1]);
        bytesOnly = !held;
    }
    return held;
}
#endif

}  // namespace

void RunGeneration([[maybe_unused]] bool gridsWritten) {
#if defined(__x86_64__) || defined(__wasm_simd128__)
    if (Hold(gridsWritten)) {
        kernels->step(planes[current], planes[1 - current], NextGrid->data(), LifeRegion);
        std::swap(CurrentGrid, NextGrid);
        current = 1 - current;
        kernels->show(planes[current], LifeRegion, screen::ScreenBase);
        return;
    }
    held = false;  // the plain step below changes the grids behind the bits
#endif
    StepGeneration();
    ShowRegion();
}

}  // namespace life
