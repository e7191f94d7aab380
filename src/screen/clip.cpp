// The clip rectangle and its single save slot.
#include <algorithm>

#include "screen/surface.hpp"

namespace screen {

ClipRectangle ClipRect = {0, 0, 0, 0};
SavedClipRectangle SavedClip = {0, 0, 0, 0};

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

}  // namespace screen
