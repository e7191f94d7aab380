// The window's input: SDL's events into the PC's devices (keys into the keyboard buffer,
// window events to the display, the close button and termination signals to the end of
// the program), the window's own keys as the shared key table names them, and the mouse
// as the driver reports it. A key with a character gives that character's code, as the
// user's layout types it (SDL delivers it as text, and platform/keyboard.hpp turns it
// into codes); a key without one gives 0 and then its PC scan code; modifier keys alone
// give nothing.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <vector>

#include "platform/picture/actions.hpp"
#include "platform/platform.hpp"

namespace platform::window::input {

// Handles every pending event; whether there was any.
bool Pump();

// Waits up to `milliseconds` for an event, then handles whatever is pending; whether
// any came.
bool WaitForEvent(int milliseconds);

// Whether the pointer is over the window (its moves arrive as events; elsewhere they
// can only be asked for).
bool PointerInWindow();

// Driver function 3 on the current state: the pointer mapped through the picture's
// scaling and the view, clamped to it; a button pressed since the last report counts as
// down even if already released, so a quick click is never missed. Unless
// `freshPosition`, the position is the last one worked out (finding it can take a trip to
// the window system), while the buttons are always current.
MouseReport ReadMouse(bool freshPosition = true);

// The left button is down, was pressed since the last report, or was down in it.
bool LeftButtonDown();

// --- For the tests: a key press as pure table lookups on SDL's names, no SDL calls.
// `modifiers` is SDL's KMOD_ mask.

// Codes for a key as pressed; empty for keys whose character follows as text, for
// modifiers and for keys the PC did not have.
std::vector<std::uint8_t> CodesForKey(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers);

// The modifiers a key press was made with, from SDL's record and from the X server's own
// for that press (its state field; 0 where there is none). SDL forgets a modifier held
// across a focus change (it lets every key go when the window loses the keyboard, and
// looks again only a moment after it comes back), so a Return typed with Alt still down
// would reach the program as Return; the server's record of the press knows better.
std::uint16_t PressModifiers(std::uint16_t sdlModifiers, unsigned xState);

// The key press as the key table reads it: the key's place from its scancode (or, for a
// key without a character found at none of the table's places, from its name), the
// character the layout types there from the key, and the modifiers.
picture::actions::LogicalKey LogicalKeyFor(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers);

}  // namespace platform::window::input
