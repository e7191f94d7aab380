// Text in the 8 x 8 font, drawn through the clip.
#pragma once

#include <cstdint>
#include <string_view>

namespace screen {

// Background 0 means transparent: only set bits are drawn. Codes above 127 draw nothing.
void DrawChar(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background, std::uint8_t code);
// One cell a character, left to right, no code interpreted; at most 255 characters.
void DrawText(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background, std::string_view text);
// Exactly DrawText's pixels for any text, clip and colours, but a glyph row at a time
// wherever a whole glyph lies inside the clip: for text drawn once a generation.
void BlitText(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background, std::string_view text);

}  // namespace screen
