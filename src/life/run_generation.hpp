// One generation of a run: StepGeneration, then ShowRegion.
#pragma once

namespace life {

// What StepGeneration followed by ShowRegion does, byte for byte in both grids and on the
// screen. `gridsWritten` is true for the first generation of a run: the run command is
// the only caller, and between two generations of one run nothing but this function
// writes the grids, so only then may a path keep the frame's cells from the call before
// (the AVX-512, AVX2 and SIMD128 paths keep them in bits and read the grids again when it
// is true).
void RunGeneration(bool gridsWritten);

}  // namespace life
