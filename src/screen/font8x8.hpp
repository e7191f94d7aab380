// The library's own 8 x 8 font for codes 0-127: 8 bytes a glyph, glyph c at 8 * c.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

extern const std::array<std::uint8_t, 1024> Font8x8;

}  // namespace screen
