// The speed of runs on the page: as the address set it and the speed keys and buttons
// change it, and how a run keeps to it. As in the window, only a run looks at the
// keyboard, once per generation: a poll that follows a keyboard test is a run's, and
// the keyboard test is where a run at a number of generations a second waits. Every
// other poll goes exactly as at the default speed.
#pragma once

#include <optional>

#include "platform/platform.hpp"

namespace platform::web::run_speed {

// Takes `?speed=N` or `?speed=max` from the page's address; a value that is neither is
// refused on the help line and the picture, and the default kept.
void StartFromAddress();

// Alt+Up and Alt+Down, and the page's two buttons: double or halve the speed and say it.
void Faster();
void Slower();

// The program looks at the keyboard (a generation of a run is done): counts it and, at
// a number of generations a second, waits until the next is due, or a key or the left
// button comes.
void AtKeyboardTest();

// A poll of a run at a chosen speed: the generation shown, and beyond one generation
// per refresh a turn for the browser only about once per display refresh, the latest
// generation shown then. Nothing for every other poll, which goes as at the default.
std::optional<MouseReport> RunPoll();

}  // namespace platform::web::run_speed
