// The speed of runs: as the command line set it and the speed keys change it, and how
// a run keeps to it. The backend sees only platform calls, and only a run looks at the
// keyboard, once per generation: so a poll that follows a keyboard test is a run's, and
// the keyboard test is where a run at a chosen speed waits for its next generation.
// Every other poll (the menu, drawing, a drag) goes exactly as at the default speed.
#pragma once

#include <optional>

#include "platform/platform.hpp"
#include "platform/speed.hpp"

namespace platform::window::run_speed {

// The speed to start with; before the window opens.
void Set(Speed speed);
Speed Current();

// Alt+Up and Alt+Down: doubles or halves the speed and shows it in the title bar.
void Faster();
void Slower();

// Whether a picture may wait for the display's refresh: only while runs go no faster
// than one generation per refresh. Beyond that a run never waits for a picture; the
// latest generation is shown at each refresh.
bool PresentsMayWait();

// The program looks at the keyboard (a generation of a run is done): counts it, looks
// at the events (at most once a millisecond beyond the refresh) and, at a number of
// generations a second, waits until the next is due, or a key or the left button comes.
void AtKeyboardTest();

// A poll of a run at a chosen speed: the generation shown (or, beyond the refresh, only
// at the refresh) and the mouse read, with no wait for input. Nothing for every other
// poll, which goes as at the default speed.
std::optional<MouseReport> RunPoll();

}  // namespace platform::window::run_speed
