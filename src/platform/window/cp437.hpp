// The PC's character set for the characters outside ASCII: what a key typing such a
// character puts in the keyboard buffer.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::window {

// The code-page-437 code of a Unicode character outside printable ASCII, or nothing
// when that code page has no such character.
std::optional<std::uint8_t> Cp437Code(char32_t character);

}  // namespace platform::window
