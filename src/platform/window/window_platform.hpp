// Starting the window backend, for main(): SDL's video must be there before anything of
// the program runs, so a missing display is reported before the screen is touched.
#pragma once

#include <optional>
#include <string>

namespace platform::window {

// Starts SDL's video subsystem; the reason, when there is no display to open a window on.
std::optional<std::string> StartDisplay();

}  // namespace platform::window
