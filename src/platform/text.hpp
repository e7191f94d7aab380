// Text as every program's messages show it: bytes from a script, a file name, an
// argument or the environment made safe to show on a terminal (Printable, declared in
// platform.hpp, is implemented here), the system's words for an error, and the one UTF-8
// decoder every reader of text uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace platform::text {

// Whether `text` holds nothing that Printable escapes but backslashes: what a message
// made of fixed words and Printable parts holds.
bool IsShowable(std::string_view text);

// Whether `text` is valid UTF-8 throughout.
bool IsUtf8(std::string_view text);

// `"word"` as Printable shows it; past `shown` characters it is cut and `...` follows
// the closing quote, so a word as long as a whole script keeps a message short.
std::string Quoted(std::string_view word, std::size_t shown = 64);

// The system's words for an errno value ("Too many levels of symbolic links"), the same in
// every build: the WebAssembly builds' C library words some errors otherwise ("Symbolic
// link loop"), and a script must get the same message from both.
std::string SystemReason(int error);

// The character the valid UTF-8 sequence at the start of `text` encodes, and the
// sequence's length; length 0 when `text` does not begin with one (overlong forms,
// surrogates and values past U+10FFFF are not valid).
struct Utf8Character {
    char32_t value = 0;
    std::size_t length = 0;
};
Utf8Character FirstCharacter(std::string_view text);

}  // namespace platform::text
