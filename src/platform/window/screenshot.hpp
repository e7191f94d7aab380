// PrintScreen and F12: the picture as a PNG where the user can find it.
#pragma once

namespace platform::window {

// Saves screen memory through the DAC as the user saw it, a 1600 x 1200 RGB PNG (each
// screen pixel a 5 x 6 block) named after the date and time, never over an existing file: in the current directory when it can take the
// file, else in the pictures folder, else in the home directory. Says where on standard
// output and in the title bar, or what failed on standard error and in the title bar.
void SavePicture();

}  // namespace platform::window
