// Memory blocks for the program, with the grid-buffer failures a script can ask for.
#pragma once

#include <array>

namespace platform::script {

// Starts counting 64,000-byte requests again; failing[n - 1] makes the n-th one fail.
void ResetBlockMemory(const std::array<bool, 2>& failing);

}  // namespace platform::script
