// The rubber-band outline: a one-pixel rectangle outline that puts back what it covers.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

struct BandRectangle {
    std::int16_t Left;
    std::int16_t Top;
    std::int16_t Right;
    std::int16_t Bottom;
};

// One past the last byte saved in BandSave; the saved bytes start at offset 1.
extern std::uint16_t BandSaveIndex;
extern BandRectangle BandLast;  // the outline last drawn, normalised
extern std::array<std::uint8_t, 2040> BandSave;

// Shows the outline of the box with corners (x1, y1) and (x2, y2), in either order, both
// included; nothing at all when it is the box last shown, whatever the colour.
void DrawBand(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour);
// Moves the outline off the screen, which only restores what it covered.
void HideBand();

// The start-up step: takes pixel (0, 0) as the outline shown, then hides the band, so
// the restore writes around (0, 0) through the clip of that moment.
void InitBand();

}  // namespace screen
