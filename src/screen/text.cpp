// DrawChar and DrawText over PutPixel.
#include "screen/text.hpp"

#include "screen/font8x8.hpp"
#include "screen/surface.hpp"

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

}  // namespace screen
