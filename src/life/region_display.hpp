// Copies the frame's cells of CurrentGrid straight into screen memory.
#pragma once

namespace life {

// Every cell of the frame, border included, becomes the colour index of its pixel;
// no clip, no regard for the pointer or the band: callers hide those first.
void ShowRegion();

}  // namespace life
