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

// Driver function 3 on the pointer's state, mapped through the picture's layout and the
// magnifier's view, clamped to the view's edges.
MouseReport ReadMouse();

// The magnifier's steps in (positive) or out around a point in CSS pixels from the
// canvas's corner; 0 goes back to 1x. The new level is said on the picture and the
// help line.
void Zoom(int steps, double cssX, double cssY);

double Now();  // milliseconds, on the clock of the events' time stamps

}  // namespace platform::web::events
