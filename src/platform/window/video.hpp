// The window that stands in for the monitor: opened on entering the graphics mode,
// closed on leaving it, showing screen memory through the DAC at the monitor's shape, one
// picture per display refresh. Where the renderer's vsync really waits for the refresh it
// paces the pictures; otherwise (software renderers claim vsync without waiting, Xvfb has
// no refresh at all) they are held to a schedule at the refresh rate.
#pragma once

#include <SDL.h>

#include <chrono>

#include "platform/picture/view.hpp"

namespace platform::window::video {

// Opens the window; its first picture comes with a look at it (a poll, a wait) once
// anything is drawn on the screen (or a moment after the opening if nothing is), so that
// the blank screen is never shown before the title. On failure ends the program with a
// message naming the reason.
void Open();
void Close();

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

SDL_Window* Window();               // nullptr while closed
picture::view::Size WindowSize();   // in window coordinates, as mouse positions are given
picture::view::Size OutputSize();   // in pixels; larger than the window size on high-DPI displays

// --- For the tests: the pacing of pictures, as plain arithmetic on time points.

using Clock = std::chrono::steady_clock;

// `refreshHz` as the display reports it (0 when unknown: 60 is used); `vsyncTrusted`
// when the renderer's vsync is believed to wait for the refresh.
void StartPacing(double refreshHz, bool vsyncTrusted);

// The moment the next picture may be shown; at or before `now` when no wait is needed.
Clock::time_point PresentSlot(Clock::time_point now);

// A picture was shown, the present call returning at `after`. Presents that return
// faster than the refresh again and again show that vsync does not pace after all.
void Presented(Clock::time_point after);

bool VsyncPaces();
Clock::duration PacingPeriod();

}  // namespace platform::window::video
