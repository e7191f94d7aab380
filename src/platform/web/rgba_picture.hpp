// Screen memory through the DAC as a canvas's ImageData wants it: red, green, blue and
// alpha bytes per pixel, row after row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/machine.hpp"
#include "platform/platform.hpp"

namespace platform::web {

constexpr std::size_t kRgbaBytes = 4 * kScreenBytes;

void ExpandToRgba(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac, std::uint8_t* rgba);

}  // namespace platform::web
