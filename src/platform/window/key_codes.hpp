// What a key press puts in the PC keyboard buffer. A key with a character gives that
// character's code, as the user's layout types it (SDL delivers it as text); a key
// without one gives 0 and then its PC scan code; modifier keys alone give nothing.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::window {

// Codes for a key as pressed; empty for keys whose character follows as text, for
// modifiers and for keys the PC did not have. `modifiers` is SDL's KMOD_ mask.
std::vector<std::uint8_t> CodesForKey(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers);

// Codes for typed text (UTF-8): printable ASCII as itself, other characters through
// code page 437; characters that code page lacks, and malformed bytes, give nothing.
std::vector<std::uint8_t> CodesForText(std::string_view utf8);

}  // namespace platform::window
