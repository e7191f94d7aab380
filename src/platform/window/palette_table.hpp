// The DAC as a table of 32-bit ARGB pixels, and the screen memory expanded through it:
// renderers have no palettized textures, so every picture is converted this way.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine.hpp"

namespace platform::window {

using PaletteTable = std::array<std::uint32_t, 256>;

// Each entry 0xFFRRGGBB with the 6-bit DAC values scaled to 8 bits.
PaletteTable BuildPaletteTable(const std::array<machine::Rgb, 256>& dac);

// Writes the 320 x 200 screen as ARGB pixels; `pitchBytes` is the distance between rows.
void ExpandScreen(const std::uint8_t* screen, const PaletteTable& table, void* pixels, int pitchBytes);

}  // namespace platform::window
