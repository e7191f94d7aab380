// The picture scaled on the CPU, as the renderer path draws it: the screen enlarged by
// whole factors with sharp pixel edges, then scaled smoothly to the destination. Each
// destination pixel needs at most two source pixels a direction, so the two steps fold
// into one table per axis ("taps") and one pass over the destination.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/palette_table.hpp"

namespace platform::window {

// Destination pixel d shows source pixel `index` blended with `index + 1` by
// weight / 256; weight 0 is `index` alone.
struct Tap {
    int index;
    int weight;  // 0-255
};

// The taps for one axis: `sourceSize` pixels enlarged `factor` times, then sampled
// linearly at the centres of `destinationSize` pixels, clamped at the edges.
std::vector<Tap> AxisTaps(int sourceSize, int factor, int destinationSize);

// Writes the 320 x 200 screen through the palette into a destination of
// columns.size() x rows.size() ARGB pixels, `pitchBytes` apart row to row.
void ScaleScreen(const std::uint8_t* screen, const PaletteTable& table, const std::vector<Tap>& columns,
                 const std::vector<Tap>& rows, void* pixels, int pitchBytes);

}  // namespace platform::window
