// Crosshair pointer: save-under of nine points, restored before the new ones are saved.
#include "screen/screen.hpp"

namespace screen {

std::int16_t PointerLastX = 0;
std::int16_t PointerLastY = 0;
std::array<std::uint8_t, 9> PointerUnder = {};
std::uint8_t OuterArmColour = 0;

namespace {

struct Offset {
    std::int16_t dx;
    std::int16_t dy;
};

// Centre, four inner arm points, then the four tips drawn in OuterArmColour.
constexpr std::array<Offset, 9> kPoints = {{
    {0, 0}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}, {3, 0}, {-3, 0}, {0, 3}, {0, -3},
}};
constexpr std::size_t kFirstOuterPoint = 5;

std::int16_t Add(std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a + b); }

}  // namespace

void DrawPointer(std::int16_t x, std::int16_t y, std::uint8_t colour) {
    if (x == PointerLastX && y == PointerLastY) return;
    // All old points go back before any new one is saved, so shared pixels save the
    // background and never the crosshair itself.
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
        PutPixel(Add(PointerLastX, kPoints[i].dx), Add(PointerLastY, kPoints[i].dy), PointerUnder[i]);
    }
    PointerLastX = x;
    PointerLastY = y;
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
        std::int16_t px = Add(x, kPoints[i].dx), py = Add(y, kPoints[i].dy);
        PointerUnder[i] = GetPixel(px, py);
        PutPixel(px, py, i < kFirstOuterPoint ? colour : OuterArmColour);
    }
}

void HidePointer() { DrawPointer(-10, -10, 0); }

void InitPointer() {
    HidePointer();
    OuterArmColour = 255;
}

}  // namespace screen
