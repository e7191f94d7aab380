// The devices every backend shares: the display adapter (screen memory, the 256 DAC
// registers with their default palette, the current mode), the console lines, interrupt
// masking, the pattern offers and the player's requests, and the program's frame as main
// hands it over. A backend shows the adapter; the program writes it.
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

// The frame's count: generations computed since its cells were last set, and its live
// cells, border included, in the present generation.
struct FrameCount {
    std::uint64_t generation = 0;
    std::uint32_t population = 0;
    bool operator==(const FrameCount&) const = default;
};

struct Frame {
    // The frame's live cells as RLE text, with `name` on its #N line when not empty.
    std::string (*rle)(std::string_view name) = nullptr;
    // The present generation's grid (kScreenBytes cells, column by column), nullptr while
    // the program has none.
    const std::uint8_t* (*cells)() = nullptr;
    // The frame's count at this moment.
    FrameCount (*count)() = nullptr;
    // The name of the pattern placed last, printable, from its placing until the next
    // "cadre" or random fill; empty otherwise.
    std::string (*name)() = nullptr;
};
void SetFrame(const Frame& frame);
const Frame& CurrentFrame();

}  // namespace platform::machine
