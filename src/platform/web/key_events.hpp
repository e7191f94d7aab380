// What a browser key press does: the codes it puts in the PC keyboard buffer, or one of
// the page's own keys. A key with a character gives that character's code as the user's
// layout types it (KeyboardEvent.key); a key without one gives 0 and then the PC scan
// code of the key's place on the keyboard (KeyboardEvent.code).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::web {

struct KeyPress {
    std::string_view key;   // KeyboardEvent.key: "a", "é", "Enter", "ArrowUp", "Dead"...
    std::string_view code;  // KeyboardEvent.code: "KeyQ", "Numpad8", "F12"...
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool meta = false;
};

enum class KeyEffect {
    None,              // nothing for the program; the browser keeps the key
    Codes,             // `codes` go to the keyboard buffer
    SavePicture,       // F12 (and PrintScreen, where a browser delivers it)
    ToggleFullscreen,  // Alt+Enter, as in the window
    Faster,            // Alt+Up, as in the window: doubles the speed of runs
    Slower,            // Alt+Down: halves it
    ZoomIn,            // Alt+= or Alt with the keypad's +: the magnifier, as in the window
    ZoomOut,           // Alt+- or Alt with the keypad's -
    ZoomWhole,         // Alt+0: back to 1x
};

struct KeyAction {
    KeyEffect effect = KeyEffect::None;
    std::vector<std::uint8_t> codes;
    // Whether the browser's own action for the key is suppressed. Reload (F5), the
    // browser's fullscreen (F11), paste (Ctrl+V) and shortcuts with the system key stay
    // the browser's.
    bool suppressDefault = false;
};

KeyAction ActionForKey(const KeyPress& press);

}  // namespace platform::web
