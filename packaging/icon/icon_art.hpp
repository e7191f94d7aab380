// The application icon, drawn as the program's own screen in miniature: the title
// font's "V" (of "VIE") in live cells on a frame of dead ones, the brown field around
// it and the green of the menu captions along the bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace icon_art {

constexpr unsigned char kGlyph = 'V';

// Palette indices, as the program uses them.
constexpr std::uint8_t kDeadColour = 0;
constexpr std::uint8_t kLiveColour = 15;  // the white the program gives live cells
constexpr std::uint8_t kCaptionColour = 2;
constexpr std::uint8_t kFieldColour = 6;

struct Picture {
    int size = 0;
    std::vector<std::uint8_t> rgba;  // size x size pixels, row by row, 4 bytes each
};

// Any size from 8 up; the sizes a desktop asks for are multiples of 8.
Picture DrawIcon(int size);

}  // namespace icon_art
