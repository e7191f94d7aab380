// The screen library's drawing primitives on the 320 x 200 x 256 screen: the clip
// rectangle with one save slot, pixels, boxes, palette entries, the graphics mode switch
// and the library's start-up; the 8 x 8 font and text drawn in it; the library's own
// crosshair pointer and the rubber-band outline, both of which put back what they cover.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/platform.hpp"

namespace screen {

// --- The surface: clip, pixels, boxes, palette, mode, start-up (surface.cpp). ---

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

// --- The font (font8x8.cpp) and text in it (text.cpp). ---

// The library's own 8 x 8 font for codes 0-127: 8 bytes a glyph, glyph c at 8 * c,
// row 0 first, bit 0 of a row its leftmost column.
extern const std::array<std::uint8_t, 1024> Font8x8;

// Text is drawn through the clip. Background 0 means transparent: only set bits are
// drawn. Codes above 127 draw nothing.
void DrawChar(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background, std::uint8_t code);
// One cell a character, left to right, no code interpreted; at most 255 characters.
void DrawText(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background, std::string_view text);
// Exactly DrawText's pixels for any text, clip and colours, but a glyph row at a time
// wherever a whole glyph lies inside the clip: for text drawn once a generation.
void BlitText(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t background, std::string_view text);

// --- The crosshair: nine separate pixels that put back what they cover (crosshair.cpp). ---

// Moves the crosshair to (x, y) in colour; nothing at all when (x, y) is where it stands.
void DrawPointer(std::int16_t x, std::int16_t y, std::uint8_t colour);
// Moves it off the screen, which only restores what it covered.
void HidePointer();

// The start-up step: hide it (writing around (0, 0) through the clip of that moment),
// then set the outer arm colour.
void InitPointer();

// --- The rubber band: a one-pixel rectangle outline that puts back what it covers (band.cpp). ---

struct BandRectangle {
    std::int16_t Left;
    std::int16_t Top;
    std::int16_t Right;
    std::int16_t Bottom;
};

// Shows the outline of the box with corners (x1, y1) and (x2, y2), in either order, both
// included; nothing at all when it is the box last shown, whatever the colour.
void DrawBand(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour);
// Moves the outline off the screen, which only restores what it covered.
void HideBand();

// The start-up step: takes pixel (0, 0) as the outline shown, then hides the band, so
// the restore writes around (0, 0) through the clip of that moment.
void InitBand();

// --- What the crosshair and the band keep, for ResetLoadState and the tests. ---

extern std::int16_t PointerLastX;
extern std::int16_t PointerLastY;
extern std::array<std::uint8_t, 9> PointerUnder;
extern std::uint8_t OuterArmColour;

// One past the last byte saved in BandSave; the saved bytes start at offset 1.
extern std::uint16_t BandSaveIndex;
extern BandRectangle BandLast;  // the outline last drawn, normalised
extern std::array<std::uint8_t, 2040> BandSave;

}  // namespace screen
