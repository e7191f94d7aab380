// Text in the 8 x 8 font: DrawChar and DrawText over PutPixel; and BlitText, DrawText's
// pixels with a glyph row in one 8-byte store where the whole glyph lies inside the clip,
// so the run command's label costs a few stores a character.
#include <array>
#include <cstring>

#include "screen/screen.hpp"

namespace screen {

// Each character gets its own 8-pixel cell, and each pixel drawn passes separately through
// PutPixel, whose clip test lets a glyph cut by the clip's edge still show its visible part.
void DrawChar(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background, std::uint8_t code) {
    if (code > 127) return;
    // Eight bytes a glyph: code 65 starts at byte 520.
    const std::uint8_t* glyph = &Font8x8[8 * code];
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            auto px = static_cast<std::int16_t>(x + j), py = static_cast<std::int16_t>(y + i);
            if (glyph[i] & (1u << j)) {
                PutPixel(px, py, colour);
            } else if (background != 0) {
                PutPixel(px, py, background);
            }
        }
    }
}

void DrawText(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background, std::string_view text) {
    // Strings hold at most 255 characters; anything longer is cut there.
    if (text.size() > 255) text = text.substr(0, 255);
    for (std::size_t k = 0; k < text.size(); ++k) {
        // A code that draws nothing still takes its cell: k = 2 starts at x + 16.
        DrawChar(static_cast<std::int16_t>(x + 8 * static_cast<int>(k)), y, colour, background,
                 static_cast<std::uint8_t>(text[k]));
    }
}

namespace {

// For each glyph row byte, 0xFF in the pixels its set bits draw (bit 0 the left pixel).
constexpr std::array<std::array<std::uint8_t, 8>, 256> kRowMasks = [] {
    std::array<std::array<std::uint8_t, 8>, 256> masks{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int j = 0; j < 8; ++j) masks[bits][j] = (bits >> j) & 1 ? 0xFF : 0;
    }
    return masks;
}();

std::uint64_t Eight(std::uint8_t byte) { return 0x0101010101010101ull * byte; }

bool GlyphInsideClip(std::int16_t x, std::int16_t y) {
    return x >= ClipRect.XMin && x + 7 <= ClipRect.XMax && y >= ClipRect.YMin && y + 7 <= ClipRect.YMax;
}

void BlitChar(std::int16_t x, std::int16_t y, std::uint64_t colour, std::uint64_t background, bool opaque,
              std::uint8_t code) {
    const std::uint8_t* glyph = &Font8x8[8 * code];
    std::uint8_t* row = ScreenBase + x + (kMaxX + 1) * y;
    for (int i = 0; i < 8; ++i, row += kMaxX + 1) {
        std::uint64_t mask, pixels;
        std::memcpy(&mask, kRowMasks[glyph[i]].data(), 8);
        if (opaque) {
            pixels = (colour & mask) | (background & ~mask);
        } else {
            std::memcpy(&pixels, row, 8);
            pixels = (colour & mask) | (pixels & ~mask);
        }
        std::memcpy(row, &pixels, 8);
    }
}

}  // namespace

void BlitText(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background, std::string_view text) {
    if (text.size() > 255) text = text.substr(0, 255);
    const std::uint64_t colours = Eight(colour), backgrounds = Eight(background);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto cx = static_cast<std::int16_t>(x + 8 * static_cast<int>(k));
        const auto code = static_cast<std::uint8_t>(text[k]);
        if (code > 127) continue;
        if (GlyphInsideClip(cx, y)) {
            BlitChar(cx, y, colours, backgrounds, background != 0, code);
        } else {
            DrawChar(cx, y, colour, background, code);
        }
    }
}

}  // namespace screen
