// Bytes from a script, a file name, an argument or the environment made safe to show on
// a terminal, in every message of every program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Valid UTF-8 as it is, but control characters (C0, DEL, C1) and bytes that are not
// UTF-8 escaped: \t \n \r by name, other bytes as \xNN, C1 controls as \u0080-\u009f,
// the bidirectional controls (U+202A-U+202E, U+2066-U+2069) as \u202e and so on, and a
// backslash as \\. So no byte of `text` can move the cursor, recolour or clear the
// terminal, nor reorder what is shown; and an escape in a message always means one thing.
std::string Printable(std::string_view text);

// Whether `text` holds nothing that Printable escapes but backslashes: what a message
// made of fixed words and Printable parts holds.
bool IsShowable(std::string_view text);

// Whether `text` is valid UTF-8 throughout.
bool IsUtf8(std::string_view text);

// `"word"` as Printable shows it; past `shown` characters it is cut and `...` follows
// the closing quote, so a word as long as a whole script keeps a message short.
std::string Quoted(std::string_view word, std::size_t shown = 64);

}  // namespace platform
