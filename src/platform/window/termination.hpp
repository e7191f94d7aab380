// SIGTERM and SIGINT (Ctrl+C in the terminal) end the program with 0, as the close
// button does. They are caught from the moment the program is loaded, before the window
// system starts, and acted on at the next look at the event queue.
#pragma once

namespace platform::window::termination {

// True once either signal has arrived.
bool Requested();

// Once the end is decided, an X error while the window system comes down (SDL's wake-up
// message racing the window's destruction, say) is ignored: Xlib's default would turn
// the program's exit status into 1.
void IgnoreDisplayErrors();

}  // namespace platform::window::termination
