// PrintScreen: the picture as a PNG in the current directory.
#pragma once

namespace platform::window {

// Saves screen memory through the DAC as a 320 x 200 RGB PNG named after the date and
// time, never over an existing file, and says so on standard output (or what failed on
// standard error).
void SavePicture();

}  // namespace platform::window
