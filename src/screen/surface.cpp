// The surface: the clip rectangle and its single save slot; pixel reads and filled boxes
// straight into screen memory (PutPixel is in the header); palette entries, the graphics
// mode switch and the library's one-time start-up; and the library's variables as the
// program finds them at load, before ScreenInit: what a test or an in-process run
// starts from, so none depends on the one before it.
#include <algorithm>
#include <cstring>

#include "platform/platform.hpp"
#include "screen/pointer_hook.hpp"
#include "screen/screen.hpp"

namespace screen {

std::uint8_t* ScreenBase = platform::ScreenMemory();
ClipRectangle ClipRect = {0, 0, 0, 0};
SavedClipRectangle SavedClip = {0, 0, 0, 0};

namespace {
constexpr int kRowBytes = platform::kScreenWidth;
}

// --- The clip. ---

void SetClip(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    ClipRect.XMin = std::min(x1, x2);
    ClipRect.XMax = std::max(x1, x2);
    ClipRect.YMin = std::min(y1, y2);
    ClipRect.YMax = std::max(y1, y2);
    // Only the edges facing the screen are clamped: corners both beyond one edge leave
    // an empty rectangle, which draws nothing.
    if (ClipRect.XMin < 0) ClipRect.XMin = 0;
    if (ClipRect.XMax > kMaxX) ClipRect.XMax = kMaxX;
    if (ClipRect.YMin < 0) ClipRect.YMin = 0;
    if (ClipRect.YMax > kMaxY) ClipRect.YMax = kMaxY;
}

void GetClip(std::int16_t& x1, std::int16_t& y1, std::int16_t& x2, std::int16_t& y2) {
    x1 = ClipRect.XMin;
    y1 = ClipRect.YMin;
    x2 = ClipRect.XMax;
    y2 = ClipRect.YMax;
}

void SaveClipFull() {
    GetClip(SavedClip.XMin, SavedClip.YMin, SavedClip.XMax, SavedClip.YMax);
    SetClip(0, 0, kMaxX, kMaxY);
}

void RestoreClip() { SetClip(SavedClip.XMin, SavedClip.YMin, SavedClip.XMax, SavedClip.YMax); }

// --- Pixels and boxes. ---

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
    if (left > right || top > bottom) return;  // only while the clip is empty
    for (int y = top; y <= bottom; ++y) {
        std::memset(ScreenBase + left + kRowBytes * y, colour, static_cast<std::size_t>(right - left + 1));
    }
}

void ClearScreen() { FillBox(0, 0, kMaxX, kMaxY, 0); }

// --- Palette, mode and start-up. ---

void SetPaletteEntry(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t index) {
    // Write at the start of a blanking interval, so the change never tears a picture.
    while (platform::DisplayBlanked()) {
    }
    while (!platform::DisplayBlanked()) {
    }
    platform::SetDacRegister(index, red, green, blue);
}

void EnterGraphics() {
    platform::SetVideoMode(platform::kModeGraphics);
    InstallPointerProvider();
}

void LeaveGraphics() {
    platform::SetVideoMode(platform::kModeText);
    RestorePointerProvider();
}

void ScreenInit() {
    ClipRect = {0, kMaxX, 0, kMaxY};
    InitPointer();
    InitBand();
    InitPointerShapes();
}

// --- The state at load. ---

void ResetLoadState() {
    ClipRect = {0, 0, 0, 0};
    SavedClip = {0, 0, 0, 0};
    PointerLastX = PointerLastY = 0;
    PointerUnder = {};
    OuterArmColour = 0;
    BandSaveIndex = 0;
    BandLast = {0, 0, 0, 0};
    BandSave = {};
    PointerProvider = &NoPointerProvider;
    CrosshairShape.Colour = 0;
    PointerShapes = {};
    PointerShowCount = 0;
    PointerShapeCount = 1;
    CurrentPointerShape = 0;
    PointerMaxX = kMaxX;
    PointerMaxY = kMaxY;
    MickeysPerPixelX = MickeysPerPixelY = 4;
    SavedPointerProvider = nullptr;
    PointerAccX = PointerAccY = 0;
}

}  // namespace screen
