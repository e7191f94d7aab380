// Which instructions the generation step and the frame copy run on. The best the CPU
// offers is chosen at start; tests and benchmarks may pick another to compare them.
#pragma once

namespace life {

enum class Path {
    Reference,  // the plain walks, one cell at a time: what every other path must equal
    Portable,   // plain C++ eight cells at a time in a 64-bit word, for any target
    Sse2,       // 16 cells at a time (every x86-64 has it)
    Avx2,       // 32 cells at a time, and runs on one bit a cell, where the CPU has it
    Avx512,     // runs on one bit a cell with AVX-512 BW, VL, VBMI and GFNI, where the CPU has
                // them; the AVX2 byte kernels for a lone step or copy
    Simd128,    // 16 cells at a time in WebAssembly, in the build made for engines with SIMD
};

bool PathAvailable(Path path);
Path BestPath();
Path ActivePath();
// Makes StepGeneration and ShowRegion use `path`; refused (false, nothing changed)
// when this CPU cannot run it.
bool ForcePath(Path path);
const char* PathName(Path path);

}  // namespace life
