// The backends' messages drawn on the picture as well as in the title bar or help line,
// for whoever cannot see those (fullscreen, a phone): one line in the program's own
// 8 x 8 font, handed over by main, at the output's top-left corner for a few seconds.
// It is drawn at presentation only, never into screen memory, so no saved picture or
// dump has it. And the start hint, which says how to go on from the title until the
// program gets its first left-button press or keystroke (keys a backend keeps for
// itself, such as F12, do not count); a message of the backend's own stands in its place
// for its few seconds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture/view.hpp"

namespace platform::picture::messages {

constexpr std::string_view kStartHint = "click or press a key to start";
// The same where the pointer is a finger, which neither clicks nor has keys at hand.
constexpr std::string_view kTouchStartHint = "tap to start";


constexpr std::int64_t kMessageMilliseconds = 3000;

// The font: 8 bytes a glyph, glyph c at 8 * c, the top row first and bit 0 leftmost (as the
// program's own text drawing reads it).
// Until it is given, messages stand in the title bar or help line only.
void SetFont(std::span<const std::uint8_t> glyphs);

// Shows the message from `nowMs` (any steady clock in milliseconds) for 3 s. Show,
// Expire and Withdraw ask for a repaint whenever what stands changes.
void Show(std::string_view message, std::int64_t nowMs);

// Takes the message away once its time is up; true exactly when that happens now, so
// the caller redraws once.
bool Expire(std::int64_t nowMs);

// Takes `message` away at once if it is the one standing (the start hint once the title
// has ended); true exactly when it did, so the caller redraws once.
bool Withdraw(std::string_view message);

// The message standing, empty when none does (or there is no font).
std::string_view Standing();

// The message as a bitmap of 0xAARRGGBB pixels: light text on a black box, each font
// pixel a square of `scale`; a byte the font has no glyph for shows as '?'.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};
Bitmap Render(std::string_view message, int scale);

// The scale for an output of that size: a line about a fortieth of its height, but
// narrow enough to fit, and at least 1.
int ScaleFor(view::Size output, std::size_t characters);

// Where the bitmap goes in the output: its top-left corner, a little inside.
view::Rect Placement(const Bitmap& bitmap, int scale);


// The start hint: stands from StartHint (on the picture too, as a message) until
// EndStartHint, which is true exactly when it ends now (the caller's line changes then)
// and takes it off the picture if it still stands there.
void StartHint(std::string_view hint, std::int64_t nowMs);
bool EndStartHint();
bool HintStands();

}  // namespace platform::picture::messages
