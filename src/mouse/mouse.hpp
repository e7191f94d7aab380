// The mouse driver, polled: presence check, hiding its cursor, position and buttons.
#pragma once

#include <cstdint>

namespace mouse {

struct MouseStatus {
    bool LeftDown;
    bool RightDown;
    bool RightPressed;  // down now, up at the poll before
    bool LeftPressed;
    std::int16_t X;  // 0-639 across the 320 columns: the column is X / 2
    std::int16_t Y;  // 0-199
};

extern MouseStatus MouseState;

// Returns only when a driver is present; otherwise says so, waits and ends the program.
void MouseCheck();
void HideDriverCursor();
// Reads the driver once; true (Unchanged) when X and Y equal the previous poll's.
bool PollMouse();

// MouseState and the previous poll back to their values at load.
void ResetLoadState();

}  // namespace mouse
