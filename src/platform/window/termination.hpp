// SIGTERM and SIGINT (Ctrl+C in the terminal) end the program with 0, as the close
// button does. They are caught from the moment the program is loaded, before the window
// system starts, and acted on at the next look at the event queue.
#pragma once

namespace platform::window::termination {

// True once either signal has arrived.
bool Requested();

}  // namespace platform::window::termination
