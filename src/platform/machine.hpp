// The devices every backend shares: the display adapter (screen memory, the 256 DAC
// registers with their default palette, the current mode), the console lines, interrupt
// masking and the pattern offers. A backend shows the adapter; the program writes it.
// The functions of platform.hpp implemented here stay in namespace platform.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace platform::machine {

// --- The display adapter. ---

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const Rgb&) const = default;
};

// The palette that entering the graphics mode loads, as 6-bit DAC values.
extern const std::array<Rgb, 256> kDefaultPalette;

// v * 255 / 63, rounded to the nearest integer (63 -> 255, 42 -> 170, 21 -> 85).
constexpr std::uint8_t ScaleDacTo8Bit(std::uint8_t value) {
    return static_cast<std::uint8_t>(((value & 0x3F) * 255 + 31) / 63);
}

// The mode switch's effect on memory: entering the graphics mode clears the screen and
// loads the default palette. Backends call this from their SetVideoMode.
void SwitchMode(std::uint8_t mode);

std::uint8_t CurrentMode();
const std::array<Rgb, 256>& Dac();

// --- The console. ---

// The console lines with their outcome, for the command-line messages whose failure is
// the program's own (a --help that cannot be written fails, as standard tools do).
// Writes `text` and a newline to `fd` with write(2), safe from SIGPIPE; false, with errno
// set, when not all of it could be written.
bool WriteWholeLine(int fd, std::string_view text);

// --- The program's frame, as a binary's main hands it to its backend: a backend never
// includes the program's modules. A part main leaves nullptr is not there (a save or a
// `cells` dump then fails as with no frame).

struct Frame {
    // The frame's live cells as RLE text, with `name` on its #N line when not empty.
    std::string (*rle)(std::string_view name) = nullptr;
    // The present generation's grid (kScreenBytes cells, column by column), nullptr while
    // the program has none.
    const std::uint8_t* (*cells)() = nullptr;
};
void SetFrame(const Frame& frame);
const Frame& CurrentFrame();

}  // namespace platform::machine
