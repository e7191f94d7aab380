// What a key press puts in the PC keyboard buffer. A key with a character gives that
// character's code, as the user's layout types it (SDL delivers it as text, and
// platform/keyboard.hpp turns it into codes); a key without one gives 0 and then its
// PC scan code; modifier keys alone give nothing.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <vector>

namespace platform::window {

// Codes for a key as pressed; empty for keys whose character follows as text, for
// modifiers and for keys the PC did not have. `modifiers` is SDL's KMOD_ mask.
std::vector<std::uint8_t> CodesForKey(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers);

// The modifiers a key press was made with, from SDL's record and from the X server's own
// for that press (its state field; 0 where there is none). SDL forgets a modifier held
// across a focus change (it lets every key go when the window loses the keyboard, and
// looks again only a moment after it comes back), so a Return typed with Alt still down
// would reach the program as Return; the server's record of the press knows better.
std::uint16_t PressModifiers(std::uint16_t sdlModifiers, unsigned xState);

}  // namespace platform::window
