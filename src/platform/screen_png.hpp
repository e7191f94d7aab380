// The screen as a picture: 320 x 200 8-bit RGB PNG through the DAC table in force.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/vga_palette.hpp"

namespace platform {

// The whole PNG file in memory; empty only when memory for it ran out.
std::vector<std::uint8_t> ScreenPng(const std::uint8_t* screen, const std::array<Rgb, 256>& dac);

// Writes the PNG into an open file (the caller closes it); the reason, if it fails.
std::optional<std::string> EncodeScreenPng(std::FILE* file, const std::uint8_t* screen,
                                           const std::array<Rgb, 256>& dac);

}  // namespace platform
