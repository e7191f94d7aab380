// The browser's events into the PC's devices: keys into the keyboard buffer, pointers
// into the mouse driver; and the two ways the program yields to the browser.
#pragma once

#include "platform/platform.hpp"

namespace platform::web::events {

// Listens to the canvas's keys and the page's size.
void Start();

// Gives the browser its turn until the next display refresh.
void WaitForFrame();

// Gives the browser its turn until an input event arrives or `milliseconds` pass;
// true when input ended the wait.
bool WaitForInput(double milliseconds);

// Gives the browser the page for good: the program never resumes.
[[noreturn]] void Halt();

// Driver function 3 on the pointer's state, mapped through the picture's layout and
// clamped to its edges.
MouseReport ReadMouse();

double Now();  // milliseconds, on the clock of the events' time stamps

}  // namespace platform::web::events
