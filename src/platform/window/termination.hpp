// SIGTERM and SIGINT (Ctrl+C in the terminal) end the program with 0, as the close
// button does. They are caught from the moment the program is loaded, before the window
// system starts, and acted on at the next look at the event queue.
//
// Once an end is decided (by a signal or by the program), the program is gone within
// about a second with that status, whatever the display does: a window system that
// no longer answers must not keep it alive.
#pragma once

namespace platform::window::termination {

// True once either signal has arrived.
bool Requested();

// The end is decided with this status: from now on a watchdog ends the program with it
// if shutting the window system down takes longer than a moment.
void Decide(int status);

// The status decided so far, or -1 while no end is decided. Safe in a signal handler.
int DecidedStatus();

}  // namespace platform::window::termination
