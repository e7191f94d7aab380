// The paths: what each one runs on, best path first and each list best kernel first,
// which of them this CPU can run, and the one the engine uses.
#include "life/paths.hpp"

#include "life/engine.hpp"

namespace life {
namespace {

// ---- What each path runs on -----------------------------------------------------------

#if defined(__x86_64__)
constexpr BandStep kAvx2Bands[] = {
    {32, ThirtyTwoRowsAvx2}, {16, SixteenRowsSse2}, {8, EightRowsSse2}, {1, OneRow}};
// ShowRegion drops entries from the front until one fits, so both dimensions must never grow down
// the list. It also steps each narrower tile across a group as wide as the first fitting one, so
// every width has to divide the widths before it: 32, 16, 8.
constexpr TileCopy kAvx2Tiles[] = {
    {32, 16, ThirtyTwoBySixteenAvx2}, {16, 16, SixteenBySixteenSse2}, {8, 8, EightByEightSse2}};
// The two numbers are the fewest frame columns and interior rows that Hold accepts; a smaller
// frame takes the plain step and copy.
constexpr BitKernels kAvx512Bits = {PackBitsAvx512, StepBitsAvx512, ShowBitsAvx512, 1, 1};
constexpr BitKernels kAvx2Bits = {PackBitsAvx2, StepBitsAvx2, ShowBitsAvx2, kFewestBitsAvx2, kFewestBitsAvx2};
// A lone step or copy on the AVX-512 path is the AVX2 one: its own kernels are a run's.
constexpr PathKernels kAvx512 = {kAvx2Bands, kAvx2Tiles, &kAvx512Bits};
constexpr PathKernels kAvx2 = {kAvx2Bands, kAvx2Tiles, &kAvx2Bits};

// The one-row entry must stay last: StepGeneration's search has no end check and relies on it to
// stop. With 10 interior rows it skips 16 and takes 8, in bands starting at rows 0 and 2; with 5
// it reaches OneRow.
constexpr BandStep kSse2Bands[] = {{16, SixteenRowsSse2}, {8, EightRowsSse2}, {1, OneRow}};
constexpr TileCopy kSse2Tiles[] = {{16, 16, SixteenBySixteenSse2}, {8, 8, EightByEightSse2}};
// Null bit kernels make Hold return false, so a run on this path is StepGeneration followed by
// ShowRegion.
constexpr PathKernels kSse2 = {kSse2Bands, kSse2Tiles, nullptr};
#endif

#if defined(__wasm_simd128__)
constexpr BandStep kSimd128Bands[] = {{16, SixteenRowsSimd128}, {8, EightRowsPortable}, {1, OneRow}};
constexpr TileCopy kSimd128Tiles[] = {{16, 16, SixteenBySixteenSimd128}, {8, 8, EightByEightPortable}};
constexpr BitKernels kSimd128Bits = {PackBitsSimd128, StepBitsSimd128, ShowBitsSimd128, 1, kFewestBitsSimd128};
constexpr PathKernels kSimd128 = {kSimd128Bands, kSimd128Tiles, &kSimd128Bits};
#endif

constexpr BandStep kPortableBands[] = {{8, EightRowsPortable}, {1, OneRow}};
constexpr TileCopy kPortableTiles[] = {{8, 8, EightByEightPortable}};
constexpr PathKernels kPortable = {kPortableBands, kPortableTiles, nullptr};

// ---- What this CPU can run ------------------------------------------------------------

bool CpuHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();  // may run before the runtime's own constructors
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool HasAvx2() {
    // Set on the first call, so it is ready even when the initialiser of `active` below asks
    // during start-up.
    static const bool has = CpuHasAvx2();
    return has;
}

bool CpuHasAvx512() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("gfni");
#else
    return false;
#endif
}

bool HasAvx512() {
    // AVX2 is required too, because this path's bands and tiles are the AVX2 lists.
    static const bool has = HasAvx2() && CpuHasAvx512();
    return has;
}

// Code that runs before this initialiser may still read the zero value, which is Path::Reference.
Path active = BestPath();

}  // namespace

// Reference lands in the default as well: Hold asks for its kernels, gets Portable's null bits,
// and the run falls through to the reference walks.
const PathKernels& KernelsOf(Path path) {
    switch (path) {
#if defined(__x86_64__)
        case Path::Avx512:
            return kAvx512;
        case Path::Avx2:
            return kAvx2;
        case Path::Sse2:
            return kSse2;
#endif
#if defined(__wasm_simd128__)
        case Path::Simd128:
            return kSimd128;
#endif
        default:
            return kPortable;
    }
}

bool PathAvailable(Path path) {
    switch (path) {
        case Path::Reference:
        case Path::Portable:
            return true;
        case Path::Sse2:
#if defined(__x86_64__)
            return true;
#else
            return false;
#endif
        case Path::Avx2:
            return HasAvx2();
        case Path::Avx512:
            return HasAvx512();
        case Path::Simd128:
#if defined(__wasm_simd128__)
            return true;  // an engine without it refuses the whole module, so here it is there
#else
            return false;
#endif
    }
    return false;
}

Path BestPath() {
    if (PathAvailable(Path::Simd128)) return Path::Simd128;
    if (HasAvx512()) return Path::Avx512;
    if (HasAvx2()) return Path::Avx2;
    if (PathAvailable(Path::Sse2)) return Path::Sse2;
    return Path::Portable;
}

Path ActivePath() { return active; }

// Safe between generations of a run: Hold compares the bit kernels with those it packed with, and
// reads the grids again when they differ.
bool ForcePath(Path path) {
    if (!PathAvailable(path)) return false;
    active = path;
    return true;
}

const char* PathName(Path path) {
    switch (path) {
        case Path::Reference:
            return "reference";
        case Path::Portable:
            return "portable";
        case Path::Sse2:
            return "sse2";
        case Path::Avx2:
            return "avx2";
        case Path::Avx512:
            return "avx512";
        case Path::Simd128:
            return "simd128";
    }
    return "?";
}

}  // namespace life
