// Pixel reads and filled boxes, straight into screen memory (PutPixel is in the header).
#include <algorithm>
#include <cstring>

#include "platform/platform.hpp"
#include "screen/surface.hpp"

namespace screen {

// Reads and fills work on one byte per pixel, row after row; a read is bounded by the screen
// alone, a fill by ClipRect.
std::uint8_t* ScreenBase = platform::ScreenMemory();

namespace {
constexpr int kRowBytes = platform::kScreenWidth;
}

// Off-screen points read as 0, so DrawBand and DrawPointer can save what lies under them without
// checking bounds.
std::uint8_t GetPixel(std::int16_t x, std::int16_t y) {
    if (x < 0 || x > kMaxX || y < 0 || y > kMaxY) return 0;
    return ScreenBase[x + kRowBytes * y];
}

void FillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour) {
    std::int16_t left = std::min(x1, x2), right = std::max(x1, x2);
    std::int16_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left > ClipRect.XMax || right < ClipRect.XMin || top > ClipRect.YMax || bottom < ClipRect.YMin) return;
    left = std::max(left, ClipRect.XMin);
    top = std::max(top, ClipRect.YMin);
    right = std::min(right, ClipRect.XMax);
    bottom = std::min(bottom, ClipRect.YMax);
    // With XMin 0 and XMax -3, a box from -10 to 10 passes the test above and is cut to 0..-3; its
    // negative width would become a huge memset size.
    if (left > right || top > bottom) return;  // only while the clip is empty
    for (int y = top; y <= bottom; ++y) {
        std::memset(ScreenBase + left + kRowBytes * y, colour, static_cast<std::size_t>(right - left + 1));
    }
}

// Pixels outside the current clip keep their colour.
void ClearScreen() { FillBox(0, 0, kMaxX, kMaxY, 0); }

}  // namespace screen
