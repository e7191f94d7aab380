// Where the program draws, and in which colours: the field above the text row, the
// three users of the text row, and the colour indices as the program has always had them.
#pragma once

#include <cstdint>

#include "screen/surface.hpp"

namespace shell {

// The field: every row above the text row, the whole width of the screen.
constexpr std::int16_t kFieldLeft = 0;
constexpr std::int16_t kFieldTop = 0;
constexpr std::int16_t kFieldRight = screen::kMaxX;
constexpr std::int16_t kFieldBottom = 189;

// The text row, the bottom ten rows: menu captions on the left, then the draw
// command's coordinate read-out and the run command's generation label.
constexpr std::int16_t kTextRowTop = kFieldBottom + 1;
constexpr std::int16_t kTextRowBottom = screen::kMaxY;
constexpr std::int16_t kReadoutX = 210;
constexpr std::int16_t kLabelX = 230;

// Colour indices.
constexpr std::uint8_t kColourClear = 0;     // dead cells, cleared areas, a new frame; no text background
constexpr std::uint8_t kColourLive = 1;      // live cells, made white at start
constexpr std::uint8_t kColourMenu = 2;      // background of the menu captions and the generation label
constexpr std::uint8_t kColourReadout = 3;   // background of the coordinate read-out
constexpr std::uint8_t kColourOutside = 6;   // the field outside the frame
constexpr std::uint8_t kColourText = 15;     // text, crosshair and band

}  // namespace shell
