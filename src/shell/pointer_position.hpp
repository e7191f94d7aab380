// The pointer in pixels: the driver's X halved (as an unsigned value) and its Y.
#pragma once

#include <cstdint>

#include "mouse/mouse.hpp"

namespace shell {

inline std::int16_t PointerColumn() {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(mouse::MouseState.X) >> 1);
}
inline std::int16_t PointerRow() { return mouse::MouseState.Y; }

}  // namespace shell
