// "cadre": throw away every cell and drag out a new frame, which becomes the clip.
#pragma once

#include <cstdint>

namespace shell {

void FrameCommand();

// Waits for the left button down, then follows the pointer (only where the mouse is at
// rest, only right of and below the press point) until it is released. Both corners
// stay in the field: a row in the text row counts as the field's last row.
void DragRegion(std::int16_t& x1, std::int16_t& y1, std::int16_t& x2, std::int16_t& y2);

}  // namespace shell
