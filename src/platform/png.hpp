// The screen as a picture: 8-bit RGB PNG through the DAC table in force, either the
// 320 x 200 screen itself or as the user saw it, each pixel a block of square pixels.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.hpp"

namespace platform::png {

// How many picture pixels across and down each screen pixel becomes.
struct PixelBlock {
    int width;
    int height;
};
// Screen memory itself, pixel for pixel (marked as 1.2 times as tall as wide).
inline constexpr PixelBlock kScreenPixels{1, 1};
// The 4:3 shape the monitor gave, sharp: 1600 x 1200 with square pixels.
inline constexpr PixelBlock kAsSeen{5, 6};

// The screen's RGB bytes, each pixel repeated into its block, rows top to bottom.
std::vector<std::uint8_t> ScreenRgb(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac, PixelBlock block);

// The whole PNG file in memory; empty only when memory for it ran out.
std::vector<std::uint8_t> ScreenPng(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac,
                                    PixelBlock block = kScreenPixels);

// Writes the PNG into an open file (the caller closes it); the reason, if it fails.
std::optional<std::string> EncodeScreenPng(std::FILE* file, const std::uint8_t* screen,
                                           const std::array<machine::Rgb, 256>& dac, PixelBlock block = kScreenPixels);

}  // namespace platform::png
