// Rubber-band outline: saved in one fixed buffer and restored in exactly the reverse
// order, so pixels saved twice (one-row and one-column boxes) end as they were.
#include <algorithm>

#include "screen/screen.hpp"

namespace screen {

std::uint16_t BandSaveIndex = 0;
BandRectangle BandLast = {0, 0, 0, 0};
std::array<std::uint8_t, 2040> BandSave = {};

namespace {

// Offset 0 of BandSave is never used, so one byte less than its size fits.
constexpr int kMaxSavedBytes = static_cast<int>(BandSave.size()) - 1;

// Both rows in full, the two columns without their corners. Wide arithmetic: a box
// spanning the whole coordinate range must not wrap.
int SavedBytes(int left, int top, int right, int bottom) {
    return 2 * (right - left + 1) + 2 * std::max(0, bottom - top - 1);
}

std::int16_t At(int v) { return static_cast<std::int16_t>(v); }

void RestoreLast() {
    const int l = BandLast.Left, t = BandLast.Top, r = BandLast.Right, b = BandLast.Bottom;
    int k = BandSaveIndex;
    // Only when the bytes are there: before the start-up step nothing has been saved.
    if (k <= SavedBytes(l, t, r, b)) return;
    for (int x = r; x >= l; --x) {
        PutPixel(At(x), At(b), BandSave[--k]);
        PutPixel(At(x), At(t), BandSave[--k]);
    }
    for (int y = b - 1; y >= t + 1; --y) {
        PutPixel(At(r), At(y), BandSave[--k]);
        PutPixel(At(l), At(y), BandSave[--k]);
    }
}

void SaveAndDraw(std::int16_t x, std::int16_t y, std::uint8_t colour, int& k) {
    BandSave[k++] = GetPixel(x, y);
    PutPixel(x, y, colour);
}

}  // namespace

void DrawBand(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t colour) {
    const std::int16_t left = std::min(x1, x2), right = std::max(x1, x2);
    const std::int16_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == BandLast.Left && top == BandLast.Top && right == BandLast.Right && bottom == BandLast.Bottom) {
        return;
    }
    // A box whose outline would not fit the buffer is rejected whole: nothing restored,
    // saved or drawn, and the outline shown stays recorded. Every box of the program
    // lies within the hiding box, far below the limit.
    if (SavedBytes(left, top, right, bottom) > kMaxSavedBytes) return;

    // The whole old outline goes back before any new pixel is saved, so shared pixels
    // save the background and never the band.
    RestoreLast();

    int k = 1;
    for (int y = top + 1; y <= bottom - 1; ++y) {
        SaveAndDraw(left, At(y), colour, k);
        SaveAndDraw(right, At(y), colour, k);
    }
    for (int x = left; x <= right; ++x) {
        SaveAndDraw(At(x), top, colour, k);
        SaveAndDraw(At(x), bottom, colour, k);
    }
    BandSaveIndex = static_cast<std::uint16_t>(k);
    BandLast = {left, top, right, bottom};
}

void HideBand() { DrawBand(-10, -10, 330, 220, 0); }

void InitBand() {
    BandSaveIndex = 1040;
    HideBand();
}

}  // namespace screen
