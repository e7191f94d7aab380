// Starting the window backend, for main(): SDL's video must be there before anything of
// the program runs, so a missing display is reported before the screen is touched; and
// the backend's own options, which the program never sees.
#pragma once

#include <optional>
#include <string>

#include "platform/speed.hpp"

namespace platform::window {

// Starts SDL's video subsystem; the reason, when there is no display to open a window on.
std::optional<std::string> StartDisplay();

// The speed of runs (one generation per refresh unless set); before StartDisplay.
void SetRunSpeed(Speed speed);

}  // namespace platform::window
