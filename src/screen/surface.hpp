// The 320 x 200 x 256 screen: clip rectangle with one save slot, pixels, boxes,
// palette entries, the graphics mode switch and the library's start-up.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace screen {

constexpr std::int16_t kMaxX = platform::kScreenWidth - 1;
constexpr std::int16_t kMaxY = platform::kScreenHeight - 1;

struct ClipRectangle {
    std::int16_t XMin;
    std::int16_t XMax;
    std::int16_t YMin;
    std::int16_t YMax;
};

// The save slot keeps the order in which GetClip delivers the fields.
struct SavedClipRectangle {
    std::int16_t XMin;
    std::int16_t YMin;
    std::int16_t XMax;
    std::int16_t YMax;
};

extern std::uint8_t* ScreenBase;  // pixel (0, 0); pixel (x, y) at x + 320 * y
extern ClipRectangle ClipRect;
extern SavedClipRectangle SavedClip;

void SetClip(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void GetClip(std::int16_t& x1, std::int16_t& y1, std::int16_t& x2, std::int16_t& y2);
void SaveClipFull();
void RestoreClip();

// Inline: text is drawn through it pixel by pixel, up to 64 calls a character.
inline void PutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour) {
    if (x >= ClipRect.XMin && x <= ClipRect.XMax && y >= ClipRect.YMin && y <= ClipRect.YMax) {
        ScreenBase[x + (kMaxX + 1) * y] = colour;
    }
}
std::uint8_t GetPixel(std::int16_t x, std::int16_t y);  // 0 off the screen
void FillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour);
void ClearScreen();

void SetPaletteEntry(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t index);
void EnterGraphics();
void LeaveGraphics();
void ScreenInit();

// Every variable of the library back to its value at load (before ScreenInit), for
// tests and in-process runs that start the program more than once.
void ResetLoadState();

}  // namespace screen
