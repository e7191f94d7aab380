// The pointer in pixels: the driver's X halved (as an unsigned value) and its Y; and
// the poll that keeps the crosshair on it.
#pragma once

#include <cstdint>

#include "mouse/mouse.hpp"
#include "screen/crosshair.hpp"
#include "shell/screen_layout.hpp"

namespace shell {

inline std::int16_t PointerColumn() {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(mouse::MouseState.X) >> 1);
}
inline std::int16_t PointerRow() { return mouse::MouseState.Y; }

// Polls once; the crosshair is redrawn only where the mouse is at rest.
inline void PollAndTrackPointer() {
    if (mouse::PollMouse()) screen::DrawPointer(PointerColumn(), PointerRow(), kColourText);
}

}  // namespace shell
