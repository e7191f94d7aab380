// The virtual display adapter both backends share: screen memory, the 256 DAC
// registers and the current mode. A backend shows it; the program writes it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.hpp"
#include "platform/vga_palette.hpp"

namespace platform::video {

// The mode switch's effect on memory: entering the graphics mode clears the screen and
// loads the default palette. Backends call this from their SetVideoMode.
void SwitchMode(std::uint8_t mode);

std::uint8_t CurrentMode();
const std::array<Rgb, 256>& Dac();

}  // namespace platform::video
