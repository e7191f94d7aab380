// CPU detection and the active path.
#include "life/simd_path.hpp"

namespace life {
namespace {

bool CpuHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();  // may run before the runtime's own constructors
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool HasAvx2() {
    // Asked once, on the first call, so it also works when the initializer of `active` calls it
    // during start-up.
    static const bool has = CpuHasAvx2();
    return has;
}

bool CpuHasAvx512() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    // One missing feature refuses the whole path, as its kernels mix instructions from all four
    // sets.
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("gfni");
#else
    return false;
#endif
}

bool HasAvx512() {
    // AVX2 is required too, because a lone step on this path runs the AVX2 byte kernels.
    static const bool has = HasAvx2() && CpuHasAvx512();
    return has;
}


// A plain variable without locking, so ForcePath must not run while another thread is stepping.
Path active = BestPath();

}  // namespace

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

// The order is the preference. Reference is never picked here; it runs only when forced.
Path BestPath() {
    if (PathAvailable(Path::Simd128)) return Path::Simd128;
    if (HasAvx512()) return Path::Avx512;
    if (HasAvx2()) return Path::Avx2;
    if (PathAvailable(Path::Sse2)) return Path::Sse2;
    return Path::Portable;
}

Path ActivePath() { return active; }

// Checking before writing keeps `active` on a path this CPU can run, which the step relies on when
// it picks kernels without asking again.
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
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace life
