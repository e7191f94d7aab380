// Palette entries, the graphics mode switch and the library's one-time start-up.
#include "platform/platform.hpp"
#include "screen/band.hpp"
#include "screen/crosshair.hpp"
#include "screen/pointer_shapes.hpp"
#include "screen/surface.hpp"

namespace screen {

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

}  // namespace screen
