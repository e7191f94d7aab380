// Pixel art, so every edge falls on whole pixels; only the rounded corners are
// smoothed, by how much of each corner pixel the circle covers.
#include "icon_art.hpp"

#include <algorithm>
#include <array>

#include "platform/machine.hpp"
#include "screen/screen.hpp"

namespace icon_art {
namespace {

constexpr int kGlyphCells = 7;  // the glyph's columns 0-6 and rows 0-6; the 8th are blank
constexpr int kCornerSamples = 4;

struct Layout {
    int rim;          // brown field around the frame, left, top and right
    int strip;        // the green text row along the bottom
    int frameLeft, frameTop, frameWidth, frameHeight;
    int cell;         // one glyph pixel, drawn as a cell of cell x cell pixels
    int gap;          // dead pixels between neighbouring live cells
    int glyphLeft, glyphTop;
};

Layout LayoutFor(int size) {
    Layout l{};
    // Below 32 pixels every pixel is needed for the glyph: no field, no margin.
    bool small = size < 32;
    l.rim = small ? 0 : size / 16;
    l.strip = std::max(2, size / 8);
    l.frameLeft = l.rim;
    l.frameTop = l.rim;
    l.frameWidth = size - 2 * l.rim;
    l.frameHeight = size - l.strip - 2 * l.rim;
    int room = std::min(l.frameWidth, l.frameHeight);
    l.cell = std::max(1, room / (small ? kGlyphCells : kGlyphCells + 1));
    l.gap = l.cell >= 4 ? std::max(1, l.cell / 8) : 0;
    int glyph = kGlyphCells * l.cell;
    l.glyphLeft = l.frameLeft + (l.frameWidth - glyph) / 2;
    l.glyphTop = l.frameTop + (l.frameHeight - glyph) / 2;
    return l;
}

bool GlyphBit(int column, int row) {
    return (screen::Font8x8[8 * kGlyph + row] >> column & 1) != 0;  // bit 0 is the leftmost column
}

std::uint8_t ColourAt(const Layout& l, int size, int x, int y) {
    if (y >= size - l.strip) return kCaptionColour;
    bool inFrame = x >= l.frameLeft && x < l.frameLeft + l.frameWidth && y >= l.frameTop &&
                   y < l.frameTop + l.frameHeight;
    if (!inFrame) return kFieldColour;
    int gx = x - l.glyphLeft;
    int gy = y - l.glyphTop;
    if (gx < 0 || gy < 0 || gx >= kGlyphCells * l.cell || gy >= kGlyphCells * l.cell) return kDeadColour;
    // The gap is the right and bottom edge of each cell.
    if (gx % l.cell >= l.cell - l.gap || gy % l.cell >= l.cell - l.gap) return kDeadColour;
    return GlyphBit(gx / l.cell, gy / l.cell) ? kLiveColour : kDeadColour;
}

// How much of pixel (x, y) lies inside the tile with corners of the given radius, 0-255.
std::uint8_t Coverage(int size, int radius, int x, int y) {
    int cx = x < radius ? radius : x >= size - radius ? size - radius : -1;
    int cy = y < radius ? radius : y >= size - radius ? size - radius : -1;
    if (cx < 0 || cy < 0) return 255;
    int inside = 0;
    for (int sy = 0; sy < kCornerSamples; ++sy) {
        for (int sx = 0; sx < kCornerSamples; ++sx) {
            double px = x + (sx + 0.5) / kCornerSamples - cx;
            double py = y + (sy + 0.5) / kCornerSamples - cy;
            inside += px * px + py * py <= static_cast<double>(radius) * radius;
        }
    }
    return static_cast<std::uint8_t>(inside * 255 / (kCornerSamples * kCornerSamples));
}

}  // namespace

Picture DrawIcon(int size) {
    Picture picture;
    picture.size = size;
    picture.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    Layout layout = LayoutFor(size);
    int radius = size / 8;
    std::uint8_t* out = picture.rgba.data();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const platform::machine::Rgb& dac = platform::machine::kDefaultPalette[ColourAt(layout, size, x, y)];
            *out++ = platform::machine::ScaleDacTo8Bit(dac.red);
            *out++ = platform::machine::ScaleDacTo8Bit(dac.green);
            *out++ = platform::machine::ScaleDacTo8Bit(dac.blue);
            *out++ = Coverage(size, radius, x, y);
        }
    }
    return picture;
}

}  // namespace icon_art
