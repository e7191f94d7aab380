// The backends' messages drawn on the picture as well as in the title bar or help line,
// for whoever cannot see those (fullscreen, a phone): in the program's own 8 x 8 font,
// handed over by main, at the output's top-left corner for a few seconds, on as many
// lines as the output's width needs. It is drawn at presentation only, never into screen
// memory, so no saved picture or dump has it. And the start hint, which says how to go on
// from the title until the program gets its first left-button press or keystroke (keys a
// backend keeps for itself, such as F12, do not count); a message of the backend's own
// stands in its place for its few seconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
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
// pixel a square of `scale`.
struct Bitmap {
    int width = 0, height = 0;
    int scale = 1;
    std::vector<std::uint32_t> pixels;
};

// What a backend draws: the message at the scale and on the lines an output of that size
// needs (nothing of it cut while the output has room for it).
Bitmap RenderFor(std::string_view message, view::Size output);

// Where the bitmap goes in the output: its top-left corner, a little inside.
view::Rect Placement(const Bitmap& bitmap);


// The start hint: stands from StartHint (on the picture too, as a message) until
// EndStartHint, which is true exactly when it ends now (the caller's line changes then)
// and takes it off the picture if it still stands there.
void StartHint(std::string_view hint, std::int64_t nowMs);
bool EndStartHint();
bool HintStands();


// --- For the tests: the steps RenderFor takes, as pure functions of the font given.

// The glyph each character is drawn with, one a character: one the font has as itself;
// an accented Latin letter as its base letter (é as e, Ł as L), a combining accent after
// a letter as nothing more; anything else (a control character, a character of another
// script, a byte that is no UTF-8) as '?'.
std::vector<std::uint8_t> Glyphs(std::string_view message);

// The glyphs on lines of at most `columns`, broken at a space where the line has one
// (the spaces at the break go) and inside a word longer than a line; at most `rows`
// lines, the last one ending "..." when the message goes on past it.
std::vector<std::vector<std::uint8_t>> Lines(std::span<const std::uint8_t> glyphs, std::size_t columns,
                                             std::size_t rows);

constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

// The message at `scale`, on lines as Lines makes them; one line, however long, by
// default. Empty when the font has no '?'.
Bitmap Render(std::string_view message, int scale, std::size_t columns = kUnlimited, std::size_t rows = kUnlimited);

// The scale for an output of that size: a line about a fortieth of its height, but
// narrow enough to fit `characters` on one line, and at least 1.
int ScaleFor(view::Size output, std::size_t characters);

// How many glyphs a line and how many lines the output has room for at `scale`; at
// least 1 of each.
std::size_t ColumnsFor(view::Size output, int scale);
std::size_t RowsFor(view::Size output, int scale);

}  // namespace platform::picture::messages
