// One generation of the frame's interior, from CurrentGrid into NextGrid.
#pragma once

namespace life {

// Computes the interior (X1 < x < X2, Y1 < y < Y2) and then swaps the two handles,
// also when there is no interior. The border and everything outside stay as they are,
// and nothing is allocated. The result is the walk of life/reference.hpp, byte for
// byte, on whichever path life/simd_path.hpp has chosen.
void StepGeneration();

}  // namespace life
