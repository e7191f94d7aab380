// The window that stands in for the monitor: opened on entering the graphics mode,
// closed on leaving it, showing screen memory through the DAC at the monitor's shape.
#pragma once

#include <SDL.h>

#include "platform/picture_layout.hpp"

namespace platform::window::presentation {

// Opens the window and shows the screen at once; on failure ends the program with a
// message naming the reason.
void Open();
void Close();
bool IsOpen();

// Shows screen memory if it or the DAC changed since the last picture (or a repaint is
// due), paced to one picture per display refresh. Returns whether it showed one.
bool ShowIfChanged();

// The same without ever waiting: a picture only if the refresh's slot has come, and
// none (but no pause either) while the window is minimised.
bool ShowIfDue();

// The display's refresh rate; 60 when it is unknown or no window is open.
double RefreshHz();

// Whether presents may wait for the renderer's vsync; they may by default.
void AllowVsync(bool allow);

// Handles a window or renderer event that spoils the picture or its layout.
void HandleWindowEvent(const SDL_Event& event);

void ToggleFullscreen();

SDL_Window* Window();     // nullptr while closed
Size WindowSize();        // in window coordinates, as mouse positions are given
Size OutputSize();        // in pixels; larger than the window size on high-DPI displays

}  // namespace platform::window::presentation
