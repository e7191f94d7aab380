// The default DAC table of the graphics mode, and the 6-bit to 8-bit scale a picture needs.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const Rgb&) const = default;
};

extern const std::array<Rgb, 256> kDefaultPalette;

// v * 255 / 63, rounded to the nearest integer (63 -> 255, 42 -> 170, 21 -> 85).
constexpr std::uint8_t ScaleDacTo8Bit(std::uint8_t value) {
    return static_cast<std::uint8_t>(((value & 0x3F) * 255 + 31) / 63);
}

}  // namespace platform
