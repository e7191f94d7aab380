// The window's title bar, the one place a program started from the desktop can tell the
// user something: a message beside the name for a few seconds, then the name alone (or
// with the hint on how to go on, while the title runs).
#pragma once

#include <string_view>

namespace platform::window::title {

constexpr std::string_view kName = "Jeu de la vie";

// Shows "name - message" until the message has stood for a few seconds (or the next
// message replaces it); remembered if the window is not open yet.
void ShowMessage(std::string_view message);

// The hint on how to go on from the title (platform/start_hint.hpp) stands from load on
// whenever no message does, until the first left-button press or keystroke ends it.
void EndStartHint();

// Puts the name back once the message's time is up; cheap when there is nothing to do.
void Tick();

// The window was (re)created: give it the title that stands now.
void Apply();

}  // namespace platform::window::title
