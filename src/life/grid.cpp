// Storage for the grid handles and the frame, and the engine's reset.
#include "life/grid.hpp"

#include "life/simd_path.hpp"

namespace life {

CellGrid* CurrentGrid = nullptr;
CellGrid* NextGrid = nullptr;
Region LifeRegion = {0, 0, 0, 0};

void ResetLoadState() {
    CurrentGrid = NextGrid = nullptr;
    LifeRegion = {0, 0, 0, 0};
    ForcePath(BestPath());
}

}  // namespace life
