// Decides when a new picture is due: when screen memory or the DAC differ from what the
// last picture showed, or when the output needs repainting whatever the contents (a
// window exposed or resized, a canvas resized).
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine.hpp"

namespace platform::change {

// True when the screen or the DAC differ from the last picture shown, or a repaint was
// asked for since; before the first picture one is due.
bool PictureDue(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac);

// Records what the picture just shown contains, and clears a pending repaint.
void MarkShown(const std::uint8_t* screen, const std::array<machine::Rgb, 256>& dac);

// A new, exposed, resized or fullscreen-switched output: the next check is due.
void RequestRepaint();

// Whether anything is drawn on the screen: any byte other than the 0 the mode switch
// clears it to. The statistics keep the first picture that has something.
bool AnythingDrawn(const std::uint8_t* screen);

}  // namespace platform::change
