// The page around the program: every call into the page's JavaScript (page/page.js) and
// every way the glue calls in. The canvas is the monitor, showing the picture through the
// palette at the monitor's 4:3 shape, sized to the canvas's place on the page and the
// device pixel ratio; the browser's keys and pointers feed the keyboard buffer and the
// mouse driver; patterns come in and go out as the page's files; and the program yields
// to the browser in the two waits below.
#pragma once

#include "platform/platform.hpp"

namespace platform::web::page {

// Listens to the canvas's keys and the page's size, puts up the start hint and takes the
// speed from the page's address. Before the program starts.
void Start();

// The graphics mode switched on: the screen is shown at once. Off (the text mode): the
// picture goes dark, as the monitor showed an empty text screen.
void Open();
void Close();

// Shows screen memory if it or the DAC changed since the last picture, or the picture
// must be painted again (the canvas resized, a message put up or taken down, the view
// moved). Returns whether it showed one. First the frame's count goes to the help line,
// if it changed and the last went at least 100 ms ago.
bool ShowIfChanged();

void HideCursor();

// Gives the browser its turn until the next display refresh.
void WaitForFrame();

// Gives the browser its turn until an input event arrives or `milliseconds` pass;
// true when input ended the wait.
bool WaitForInput(double milliseconds);

// Driver function 3 on the pointer's state, mapped through the picture's layout and the
// magnifier's view, clamped to the view's edges.
MouseReport ReadMouse();

double Now();  // milliseconds, on the clock of the events' time stamps

// The program's end on the page: its status, what it said, and a way to start again;
// then the browser has the page for good, and the program never resumes.
[[noreturn]] void End(int exitCode);

}  // namespace platform::web::page
