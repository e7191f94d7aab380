// Reads text back off a 320 x 200 screen by matching 8 x 8 cells against the font,
// so tests can say what the screen shows instead of comparing raw bytes.
#pragma once

#include <cstdint>
#include <string>

#include "screen/screen.hpp"

namespace testsupport {

// The character whose glyph has exactly the pixels of colour `colour` in the cell at
// (x, y), or '?' when no glyph matches. Blank cells read as ' '.
inline char ReadChar(const std::uint8_t* screen, int x, int y, std::uint8_t colour) {
    std::uint8_t rows[8];
    for (int i = 0; i < 8; ++i) {
        rows[i] = 0;
        for (int j = 0; j < 8; ++j)
            if (screen[(x + j) + 320 * (y + i)] == colour) rows[i] |= static_cast<std::uint8_t>(1u << j);
    }
    for (int code = 32; code < 127; ++code) {
        bool same = true;
        for (int i = 0; i < 8 && same; ++i) same = screen::Font8x8[8 * code + i] == rows[i];
        if (same) return static_cast<char>(code);
    }
    return '?';
}

inline std::string ReadText(const std::uint8_t* screen, int x, int y, std::uint8_t colour, int length) {
    std::string text;
    for (int k = 0; k < length; ++k) text += ReadChar(screen, x + 8 * k, y, colour);
    return text;
}

}  // namespace testsupport
