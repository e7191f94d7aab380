// The event pump: keys into the keyboard buffer, window events to the display, the
// close button and termination signals to the end of the program; and the mouse as
// the driver reports it.
#pragma once

#include "platform/platform.hpp"

namespace platform::window::events {

// Handles every pending event; whether there was any.
bool Pump();

// Waits up to `milliseconds` for an event, then handles whatever is pending; whether
// any came.
bool WaitForEvent(int milliseconds);

// Whether the pointer is over the window (its moves arrive as events; elsewhere they
// can only be asked for).
bool PointerInWindow();

// Driver function 3 on the current state: the pointer mapped through the picture's
// scaling and clamped to it; a button pressed since the last report counts as down
// even if already released, so a quick click is never missed. Unless `freshPosition`,
// the position is the last one worked out (finding it can take a trip to the window
// system), while the buttons are always current.
MouseReport ReadMouse(bool freshPosition = true);

// The left button is down, was pressed since the last report, or was down in it.
bool LeftButtonDown();

}  // namespace platform::window::events
