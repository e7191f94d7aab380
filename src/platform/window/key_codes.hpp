// What a key press puts in the PC keyboard buffer. A key with a character gives that
// character's code, as the user's layout types it (SDL delivers it as text, and
// platform/code_page.hpp turns it into codes); a key without one gives 0 and then its
// PC scan code; modifier keys alone give nothing.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <vector>

namespace platform::window {

// Codes for a key as pressed; empty for keys whose character follows as text, for
// modifiers and for keys the PC did not have. `modifiers` is SDL's KMOD_ mask.
std::vector<std::uint8_t> CodesForKey(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers);

}  // namespace platform::window
