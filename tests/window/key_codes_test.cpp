// Key presses into PC keyboard codes.
#include "platform/window/key_codes.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace platform::window {
namespace {

using Codes = std::vector<std::uint8_t>;

// Key presses go through CodesForKey and the bytes that come back are compared with a table, one
// KeyCase per press. A press gives a single byte such as 13 for Enter, a 0 and a second byte for
// keys such as F1, or nothing. Nothing is expected where the character arrives separately as text,
// or for a modifier pressed alone. A second table covers PressModifiers, which merges SDL's
// modifier state with the X server's.
struct KeyCase {
    const char* name;
    // The key as the keyboard layout names it. A Latin letter here decides the Ctrl code: Q on
    // AZERTY sits at the A position yet gives 17, as Q is the 17th letter.
    SDL_Keycode key;
    // The key's position, whatever the layout. It decides when the layout's letter is not Latin:
    // Ctrl with 0x444 at the A position gives 1, as Ctrl+A does.
    SDL_Scancode scancode;
    // Locks count here as well as held keys: keypad 8 gives 0 and 72, the same as Up, but no codes
    // once KMOD_NUM is set.
    std::uint16_t modifiers;
    // Empty means that the press must give no codes, not that the case is unchecked.
    Codes expected;
};

const KeyCase kKeyCases[] = {
    {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, {0, 59}},
    {"F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, {0, 63}},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, {0, 68}},
    {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, {0, 133}},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, {0, 134}},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, {0, 71}},
    {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, {0, 72}},
    {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, {0, 73}},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, {0, 75}},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, {0, 77}},
    {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, {0, 79}},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, {0, 80}},
    {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, {0, 81}},
    {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, {0, 82}},
    {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, {0, 83}},
    {"Shift+Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, {0, 72}},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, {13}},
    {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, {13}},
    {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, {27}},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, {8}},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, {9}},
    {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_RSHIFT, {0, 15}},
    {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, {1}},
    {"Ctrl+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, {26}},
    {"Ctrl+Shift+B", SDLK_b, SDL_SCANCODE_B, KMOD_LCTRL | KMOD_LSHIFT, {2}},
    {"Ctrl+Q on AZERTY (the A position)", SDLK_q, SDL_SCANCODE_A, KMOD_LCTRL, {17}},
    {"Ctrl+Cyrillic ef (the A position)", 0x444, SDL_SCANCODE_A, KMOD_LCTRL, {1}},
    {"Ctrl+AltGr+E types a character", SDLK_e, SDL_SCANCODE_E, KMOD_LCTRL | KMOD_MODE, {}},
    {"Ctrl+digit has no code", SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, {}},
    {"letter: its text follows", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, {}},
    {"Shift+letter: its text follows", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_CAPS, {}},
    {"space: its text follows", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, {}},
    {"keypad 8 without Num Lock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, {0, 72}},
    {"keypad 5 without Num Lock", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, {0, 76}},
    {"keypad . without Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, {0, 83}},
    {"keypad 8 with Num Lock: text follows", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, {}},
    {"Left Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, {}},
    {"Right Shift alone", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, {}},
    {"Left Ctrl alone", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, {}},
    {"Right Ctrl alone", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, {}},
    {"Alt alone", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, {}},
    {"AltGr alone", SDLK_MODE, SDL_SCANCODE_MODE, KMOD_MODE, {}},
    {"Windows key alone", SDLK_LGUI, SDL_SCANCODE_LGUI, KMOD_LGUI, {}},
    {"Caps Lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_CAPS, {}},
    {"Num Lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NUM, {}},
    {"F13 (no such key on the PC)", SDLK_F13, SDL_SCANCODE_F13, KMOD_NONE, {}},
};

TEST(CodesForKey, Table) {
    for (const KeyCase& c : kKeyCases) {
        // Whole lists are compared, so a missing 0 or an extra byte fails too.
        EXPECT_EQ(CodesForKey(c.key, c.scancode, c.modifiers), c.expected) << c.name;
    }
}

// The X server's record of a press adds what SDL forgot, and takes nothing away.
TEST(PressModifiers, Table) {
    // Bits of the state field in an X event. Alt as 8 (Mod1) and Num Lock as 16 (Mod2) are the
    // usual assignments, not fixed meanings.
    constexpr unsigned kShift = 1, kLock = 2, kControl = 4, kAlt = 8, kMod2 = 16;
    struct Case {
        const char* name;
        std::uint16_t sdl;
        unsigned x;
        // X's mask does not tell left from right, so a modifier that only X has becomes the left
        // key: 4 | 1 gives KMOD_LCTRL | KMOD_LSHIFT. A side SDL already knows stays alone:
        // KMOD_RALT with 8 does not gain KMOD_LALT.
        std::uint16_t expected;
    } cases[] = {
        {"no record, no modifier", KMOD_NONE, 0, KMOD_NONE},
        {"Alt SDL forgot in a focus change", KMOD_NONE, kAlt, KMOD_LALT},
        {"Alt both know, as the right Alt", KMOD_RALT, kAlt, KMOD_RALT},
        {"Ctrl and Shift SDL forgot", KMOD_NONE, kControl | kShift, KMOD_LCTRL | KMOD_LSHIFT},
        {"SDL's own kept when X says none", KMOD_LCTRL | KMOD_CAPS, 0, KMOD_LCTRL | KMOD_CAPS},
        {"Caps Lock and Num Lock in X's state add nothing", KMOD_NONE, kLock | kMod2, KMOD_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(PressModifiers(c.sdl, c.x), c.expected) << c.name;
}

}  // namespace
}  // namespace platform::window
