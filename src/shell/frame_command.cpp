// FrameCommand and its rubber-band drag.
#include "shell/shell.hpp"

#include <algorithm>

#include "life/engine.hpp"
#include "mouse/mouse.hpp"
#include "screen/screen.hpp"

namespace shell {

namespace {

// Corners keep to the field: the text row is the menu's, and a frame reaching into it
// would cover the captions with cells for good.
std::int16_t FieldRow(std::int16_t row) { return std::min(row, kFieldBottom); }

}  // namespace

void DragRegion(std::int16_t& x1, std::int16_t& y1, std::int16_t& x2, std::int16_t& y2) {
    // The press is found by the button's level, not by an edge.
    do {
        PollAndTrackPointer();
    } while (!mouse::MouseState.LeftDown);
    x1 = PointerColumn();
    y1 = FieldRow(PointerRow());
    x2 = x1;
    y2 = y1;
    screen::HidePointer();
    do {
        if (mouse::PollMouse()) {
            const std::int16_t px = PointerColumn(), py = FieldRow(PointerRow());
            if (px >= x1) x2 = px;
            if (py >= y1) y2 = py;
            screen::DrawBand(x1, y1, x2, y2, kColourText);
        }
    } while (mouse::MouseState.LeftDown);
    screen::HideBand();
}

void FrameCommand() {
    life::CurrentGrid->fill(0);
    life::NextGrid->fill(0);
    screen::SetClip(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom);
    screen::FillBox(kFieldLeft, kFieldTop, kFieldRight, kFieldBottom, kColourOutside);
    life::Region& r = life::LifeRegion;
    DragRegion(r.X1, r.Y1, r.X2, r.Y2);
    screen::FillBox(r.X1, r.Y1, r.X2, r.Y2, kColourClear);
    screen::SetClip(r.X1, r.Y1, r.X2, r.Y2);
}

}  // namespace shell
