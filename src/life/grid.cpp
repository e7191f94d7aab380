// Storage for the grid handles and the frame.
#include "life/grid.hpp"

namespace life {

CellGrid* CurrentGrid = nullptr;
CellGrid* NextGrid = nullptr;
Region LifeRegion = {0, 0, 0, 0};

void ResetLoadState() {
    CurrentGrid = NextGrid = nullptr;
    LifeRegion = {0, 0, 0, 0};
}

}  // namespace life
