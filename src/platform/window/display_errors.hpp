// What the X server reports back. A protocol error about a resource that has just gone
// (a wake-up message sent to a window being destroyed, the focus given to a window just
// minimised) is a race between clients, not a reason to end a game, yet Xlib's default
// handler ends the program with 1. Such errors are counted and let pass. One that names
// the program's own window means another client destroyed it: the user's window is gone,
// and the program ends as the close button would end it.
#pragma once

namespace platform::window::display_errors {

// Before the window system starts: SDL keeps the handler it finds as the one to chain
// to and puts it back when it closes the display, so this one stays in charge to the end.
void Install();

// The program's window, once it is open (its X id; 0 for none or another window system).
void WatchWindow(unsigned long windowId);

bool WindowGone();
unsigned long Count();  // errors let pass so far

}  // namespace platform::window::display_errors
