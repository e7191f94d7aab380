// What a picture is made of: screen memory through the DAC, as 32-bit pixels in the
// order the output wants, and when a new picture is due: when screen memory or the DAC
// differ from what the last picture showed, or when the output needs repainting whatever
// the contents (a window exposed or resized, a canvas resized, a message put up or taken
// down, the magnifier moved).
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine.hpp"

namespace platform::picture::screen {

// The 256 colours as 32-bit pixels, each 6-bit DAC value scaled to 8 bits once.
using Palette = std::array<std::uint32_t, 256>;
enum class Order {
    Argb,  // 0xAARRGGBB in a 32-bit word (SDL's ARGB8888)
    Rgba,  // red, green, blue, alpha bytes in memory (a canvas's ImageData)
};
Palette Colours(const std::array<machine::Rgb, 256>& dac, Order order);

// The 320 x 200 screen through the palette, one pixel per screen pixel, rows
// `pitchBytes` apart.
void Expand(const std::uint8_t* screen, const Palette& palette, void* pixels, int pitchBytes);

// True when the screen or the DAC differ from the last picture shown, or a repaint was
// asked for since; before the first picture one is due.
bool PictureDue(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac);

// Records what the picture just shown contains, and clears a pending repaint.
void MarkShown(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac);

// The next check is due, whatever the screen holds.
void RequestRepaint();

// Whether anything is drawn on the screen: any byte other than the 0 the mode switch
// clears it to. The statistics keep the first picture that has something.
bool AnythingDrawn(const std::uint8_t* screen);

}  // namespace platform::picture::screen
