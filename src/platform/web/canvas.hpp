// The page's canvas as the monitor: the picture through the palette at the monitor's
// 4:3 shape, sized to the canvas's place on the page and the device pixel ratio.
#pragma once

#include <string_view>

#include "platform/picture_layout.hpp"

namespace platform::web::canvas {

// The graphics mode switched on: the screen is shown at once. Off (the text mode): the
// picture goes dark, as the monitor showed an empty text screen.
void Open();
void Close();

// Shows screen memory if it or the DAC changed since the last picture, or the canvas
// changed size. Returns whether it showed one.
bool ShowIfChanged();

// The canvas's size on the page (CSS pixels, not always whole) and in device pixels, as
// last measured.
struct PageSize {
    double width;
    double height;
};
PageSize SizeOnPage();
Size PixelSize();

void HideCursor();
void ToggleFullscreen();

// Downloads the screen as a 320 x 200 PNG named after the date and time.
void SavePicture();

// The program's end on the page: its status, what it said, and a way to start again.
// A message of the page's own on the picture's corner for a few seconds, in the font
// main handed over (the help line says it too).
void ShowMessage(std::string_view message);
// The same, and on the help line as well, for a message of the page's own.
void Announce(std::string_view message);

void ShowEnd(int exitCode);

}  // namespace platform::web::canvas
