// DrawCommand: read-out, pointer, and the flip of screen pixel and cell.
#include "shell/shell.hpp"

#include <cstdio>

#include "life/engine.hpp"
#include "mouse/mouse.hpp"
#include "screen/screen.hpp"

namespace shell {
namespace {

// "x:" and "y:" each followed by the value right-aligned in three characters.
void DrawReadout(std::int16_t x, std::int16_t y) {
    char text[24];
    std::snprintf(text, sizeof text, "x:%3dy:%3d", x, y);
    screen::DrawText(kReadoutX, kTextRowTop, kColourText, kColourReadout, text);
}

bool InFrame(std::int16_t x, std::int16_t y) {
    const life::Region& r = life::LifeRegion;
    return x >= r.X1 && x <= r.X2 && y >= r.Y1 && y <= r.Y2;
}

// The screen is flipped from the colour it shows, the cell from its own value: the two
// are independent, and the screen changes only inside the clip. Only the frame is drawn
// on: elsewhere a cell never lives, and the pixel is a caption's or the field's.
void FlipAt(std::int16_t x, std::int16_t y) {
    screen::SaveClipFull();
    screen::HidePointer();  // read the picture, not the pointer
    screen::RestoreClip();
    if (!InFrame(x, y)) return;
    screen::PutPixel(x, y, static_cast<std::uint8_t>(screen::GetPixel(x, y) ^ 1));
    (*life::CurrentGrid)[life::CellIndex(x, y)] ^= 1;
}

// x 210-319 of the text row black, under the whole-screen clip: the read-out then never
// stands beside digits a run's label left there.
void ClearReadoutRow() {
    screen::SaveClipFull();
    screen::FillBox(kReadoutX, kTextRowTop, screen::kMaxX, kTextRowBottom, kColourClear);
    screen::RestoreClip();
}

}  // namespace

void DrawCommand() {
    screen::RestoreClip();
    life::ShowRegion();
    ClearReadoutRow();
    do {
        if (mouse::PollMouse()) {
            const std::int16_t x = PointerColumn(), y = PointerRow();
            screen::SaveClipFull();
            DrawReadout(x, y);
            screen::DrawPointer(x, y, kColourText);
            screen::RestoreClip();
            if (mouse::MouseState.LeftDown) {
                FlipAt(x, y);
                // One click, one flip: wait for the mouse at rest with the button up.
                bool unchanged;
                do {
                    unchanged = mouse::PollMouse();
                } while (!(unchanged && !mouse::MouseState.LeftDown));
            }
        }
    } while (!mouse::MouseState.RightDown);
    ClearReadoutRow();
}

}  // namespace shell
