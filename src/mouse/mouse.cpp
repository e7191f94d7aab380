// Mouse input: all state changes happen inside PollMouse, against the previous poll.
#include "mouse/mouse.hpp"

#include "platform/platform.hpp"

namespace mouse {

MouseStatus MouseState = {false, false, false, false, 0, 0};

namespace {
// Values of the previous poll. PollMouse compares against them, then overwrites them.
bool PrevLeftDown = false;
bool PrevRightDown = false;
std::int16_t PrevX = 0;
std::int16_t PrevY = 0;
}  // namespace

void ResetLoadState() {
    MouseState = {false, false, false, false, 0, 0};
    // Cleared along with MouseState, so a button held through the reset counts as newly pressed at
    // the next poll.
    PrevLeftDown = PrevRightDown = false;
    PrevX = PrevY = 0;
}

void MouseCheck() {
    if (platform::MouseReset() == platform::kMousePresent) return;
    platform::WriteConsoleLine("souris non installée");
    platform::WaitMilliseconds(1500);
    platform::EndProgram(0);
}

void HideDriverCursor() {
    platform::WaitMilliseconds(1);
    platform::MouseHideCursor();
}

bool PollMouse() {
    const platform::MouseReport report = platform::MouseRead();
    MouseState.X = report.x;
    MouseState.Y = report.y;
    MouseState.LeftDown = (report.buttons & 1) != 0;
    MouseState.RightDown = (report.buttons & 2) != 0;
    // Needs the previous button state, so it must run before the Prev values are overwritten
    // below. A button held over three polls is Down in all three but Pressed only in the first.
    MouseState.RightPressed = MouseState.RightDown && !PrevRightDown;
    MouseState.LeftPressed = MouseState.LeftDown && !PrevLeftDown;
    // Buttons are left out: a click without movement still returns true.
    const bool unchanged = MouseState.X == PrevX && MouseState.Y == PrevY;
    PrevRightDown = MouseState.RightDown;
    PrevLeftDown = MouseState.LeftDown;
    PrevX = MouseState.X;
    PrevY = MouseState.Y;
    return unchanged;
}

}  // namespace mouse
