// The speed of runs, as the command line set it and the speed keys change it.
#pragma once

#include "platform/window/speed.hpp"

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

}  // namespace platform::window::run_speed
