// How to go on from the title: what the window's title bar and the page's help line say
// from the start until the program gets its first left-button press or keystroke (keys
// a backend keeps for itself, such as F12, do not count). A message of the backend's
// own stands in its place for its few seconds.
#pragma once

#include <string_view>

namespace platform {

constexpr std::string_view kStartHint = "click or press a key to start";
// The same where the pointer is a finger, which neither clicks nor has keys at hand.
constexpr std::string_view kTouchStartHint = "tap to start";

}  // namespace platform
