// The library's own mouse pointer: nine separate pixels that put back what they cover.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

extern std::int16_t PointerLastX;
extern std::int16_t PointerLastY;
extern std::array<std::uint8_t, 9> PointerUnder;
extern std::uint8_t OuterArmColour;

// Moves the crosshair to (x, y) in colour; nothing at all when (x, y) is where it stands.
void DrawPointer(std::int16_t x, std::int16_t y, std::uint8_t colour);
// Moves it off the screen, which only restores what it covered.
void HidePointer();

// The start-up step: hide it (writing around (0, 0) through the clip of that moment),
// then set the outer arm colour.
void InitPointer();

}  // namespace screen
