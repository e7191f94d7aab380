// "dessine": each click with the mouse at rest flips one cell of the frame; the right button ends it.
#pragma once

namespace shell {

// Works under the clip in the save slot; returns with it, x 210-319 of the text row black.
void DrawCommand();

}  // namespace shell
