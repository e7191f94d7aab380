// Browser key presses into PC keyboard codes or the page's own keys.
#include "platform/web/key_events.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace platform::web {
namespace {

using Codes = std::vector<std::uint8_t>;

// Runs a table of browser key presses through ActionForKey and compares the whole resulting
// action: its effect, the codes for the program and whether the browser's default is held back.
// Each table row becomes one test, named after its description. The modifiers are single bits so
// that a row can join them, and the test body splits them into the four flags that KeyPress takes.
// The rows cover ordinary typing, the PC's two-byte keys, Ctrl combinations, and the keys that the
// page or the browser keeps for itself.
enum Mod : unsigned { None = 0, Ctrl = 1, Alt = 2, Shift = 4, Meta = 8 };

// One press and the action expected from it. Only rows whose effect is Codes list any codes; the
// others leave the list empty.
struct KeyCase {
    const char* name;
    // What the press types or the key's name, in UTF-8. This decides a plain letter: "a" gives 97
    // whether it sits on KeyA or, on AZERTY, on KeyQ.
    const char* key;
    // The key's place on the keyboard, whatever the layout prints there. It tells the cursor Down
    // from the keypad's: with Alt, ArrowDown halves the speed, while Numpad2 still sends 0, 80.
    const char* code;
    unsigned modifiers;
    KeyEffect effect;
    // One byte for a character, or 0 followed by a second byte for keys without one, such as 0, 72
    // for cursor up. Shift+Tab changes from 9 to 0, 15.
    Codes codes;
    // False wherever nothing is done with the press, so the browser still sees it, and true for
    // the page's own actions. F5 and F11 are the two rows that send codes and still leave the
    // browser its default.
    bool suppressDefault;
};

// Ctrl with a letter gives the letter's place in the alphabet: a is 1, q is 17, z is 26. The
// letter typed counts first, so Ctrl+Q on AZERTY is 17 although it sits on KeyA; a Cyrillic letter
// there falls back to the place and gives 1. Ctrl and Alt together stand for AltGr, so the
// character itself is sent, as 64 for "@", and Alt's page actions do not apply.
const KeyCase kCases[] = {
    {"a letter", "a", "KeyA", None, KeyEffect::Codes, {97}, true},
    {"AZERTY a, on the Q place", "a", "KeyQ", None, KeyEffect::Codes, {97}, true},
    {"AZERTY q, on the A place", "q", "KeyA", None, KeyEffect::Codes, {113}, true},
    {"Shift+letter", "A", "KeyA", Shift, KeyEffect::Codes, {65}, true},
    {"space", " ", "Space", None, KeyEffect::Codes, {32}, true},
    {"digit", "7", "Digit7", None, KeyEffect::Codes, {55}, true},
    {"e acute in code page 437", "\xC3\xA9", "Digit2", None, KeyEffect::Codes, {130}, true},
    {"a character code page 437 lacks", "\xE2\x82\xAC", "KeyE", Ctrl | Alt, KeyEffect::None, {}, false},
    {"Enter", "Enter", "Enter", None, KeyEffect::Codes, {13}, true},
    {"keypad Enter", "Enter", "NumpadEnter", None, KeyEffect::Codes, {13}, true},
    {"Escape", "Escape", "Escape", None, KeyEffect::Codes, {27}, true},
    {"Backspace", "Backspace", "Backspace", None, KeyEffect::Codes, {8}, true},
    {"Tab", "Tab", "Tab", None, KeyEffect::Codes, {9}, true},
    {"Shift+Tab", "Tab", "Tab", Shift, KeyEffect::Codes, {0, 15}, true},
    {"cursor up", "ArrowUp", "ArrowUp", None, KeyEffect::Codes, {0, 72}, true},
    {"Shift+cursor down", "ArrowDown", "ArrowDown", Shift, KeyEffect::Codes, {0, 80}, true},
    {"Home", "Home", "Home", None, KeyEffect::Codes, {0, 71}, true},
    {"Delete", "Delete", "Delete", None, KeyEffect::Codes, {0, 83}, true},
    {"F1", "F1", "F1", None, KeyEffect::Codes, {0, 59}, true},
    {"F10", "F10", "F10", None, KeyEffect::Codes, {0, 68}, true},
    {"F5 reloads the page as well", "F5", "F5", None, KeyEffect::Codes, {0, 63}, false},
    {"F11 is still the browser's fullscreen", "F11", "F11", None, KeyEffect::Codes, {0, 133}, false},
    {"keypad 8 without Num Lock", "ArrowUp", "Numpad8", None, KeyEffect::Codes, {0, 72}, true},
    {"keypad 5 without Num Lock", "Clear", "Numpad5", None, KeyEffect::Codes, {0, 76}, true},
    {"keypad . without Num Lock", "Delete", "NumpadDecimal", None, KeyEffect::Codes, {0, 83}, true},
    {"keypad 8 with Num Lock types 8", "8", "Numpad8", None, KeyEffect::Codes, {56}, true},
    {"Ctrl+A", "a", "KeyA", Ctrl, KeyEffect::Codes, {1}, true},
    {"Ctrl+Shift+Z", "Z", "KeyZ", Ctrl | Shift, KeyEffect::Codes, {26}, true},
    {"Ctrl+C is code 3: nothing else ends a page", "c", "KeyC", Ctrl, KeyEffect::Codes, {3}, true},
    {"Ctrl+Q on AZERTY, on the A place", "q", "KeyA", Ctrl, KeyEffect::Codes, {17}, true},
    {"Ctrl+Cyrillic ef, on the A place", "\xD1\x84", "KeyA", Ctrl, KeyEffect::Codes, {1}, true},
    {"Ctrl+digit has no code", "1", "Digit1", Ctrl, KeyEffect::None, {}, false},
    {"Ctrl+V is the browser's paste, no key", "v", "KeyV", Ctrl, KeyEffect::None, {}, false},
    {"Ctrl+V on AZERTY too", "v", "KeyV", Ctrl | Shift, KeyEffect::None, {}, false},
    {"Ctrl+Alt (AltGr) types its character", "@", "Digit0", Ctrl | Alt, KeyEffect::Codes, {64}, true},
    {"Alt+letter types the letter", "x", "KeyX", Alt, KeyEffect::Codes, {120}, true},
    {"system key combinations stay the browser's", "r", "KeyR", Meta, KeyEffect::None, {}, false},
    {"a dead key gives nothing yet", "Dead", "BracketLeft", None, KeyEffect::None, {}, false},
    {"Shift alone", "Shift", "ShiftLeft", Shift, KeyEffect::None, {}, false},
    {"Control alone", "Control", "ControlRight", Ctrl, KeyEffect::None, {}, false},
    {"a key the PC did not have", "AudioVolumeUp", "AudioVolumeUp", None, KeyEffect::None, {}, false},
    {"F12 saves the picture", "F12", "F12", None, KeyEffect::SavePicture, {}, true},
    {"PrintScreen saves the picture", "PrintScreen", "PrintScreen", None, KeyEffect::SavePicture, {}, true},
    {"Alt+Enter switches fullscreen", "Enter", "Enter", Alt, KeyEffect::ToggleFullscreen, {}, true},
    {"Alt+Up doubles the speed", "ArrowUp", "ArrowUp", Alt, KeyEffect::Faster, {}, true},
    {"Alt+Down halves the speed", "ArrowDown", "ArrowDown", Alt, KeyEffect::Slower, {}, true},
    {"Alt+Shift+Down halves it too", "ArrowDown", "ArrowDown", Alt | Shift, KeyEffect::Slower, {}, true},
    {"Down alone is the PC's key", "ArrowDown", "ArrowDown", None, KeyEffect::Codes, {0, 80}, true},
    {"Ctrl+Alt+Up is the PC's key", "ArrowUp", "ArrowUp", Ctrl | Alt, KeyEffect::Codes, {0, 72}, true},
    {"Alt with the keypad's Down is the PC's key", "ArrowDown", "Numpad2", Alt, KeyEffect::Codes, {0, 80}, true},
    {"Alt+= magnifies", "=", "Equal", Alt, KeyEffect::ZoomIn, {}, true},
    {"Alt+= magnifies where Alt changes the character", "\xE2\x89\xA0", "Equal", Alt, KeyEffect::ZoomIn, {}, true},
    {"Alt+Shift+= (Alt++) magnifies", "+", "Equal", Alt | Shift, KeyEffect::ZoomIn, {}, true},
    {"Alt with the keypad's + magnifies", "+", "NumpadAdd", Alt, KeyEffect::ZoomIn, {}, true},
    {"Alt+= where = is elsewhere (AZERTY)", "=", "Slash", Alt, KeyEffect::ZoomIn, {}, true},
    {"Alt+- steps out", "-", "Minus", Alt, KeyEffect::ZoomOut, {}, true},
    {"Alt with the keypad's - steps out", "-", "NumpadSubtract", Alt, KeyEffect::ZoomOut, {}, true},
    {"Alt+0 goes back to 1x", "0", "Digit0", Alt, KeyEffect::ZoomWhole, {}, true},
    {"Alt with the keypad's 0 too", "Insert", "Numpad0", Alt, KeyEffect::ZoomWhole, {}, true},
    {"= without Alt is the program's", "=", "Equal", None, KeyEffect::Codes, {61}, true},
    {"0 without Alt is the program's", "0", "Digit0", None, KeyEffect::Codes, {48}, true},
    {"Ctrl+Alt+0 (AltGr) types its character", "@", "Digit0", Ctrl | Alt, KeyEffect::Codes, {64}, true},
};

class KeyEvents : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyEvents, GiveThePcCodesOrThePagesAction) {
    const KeyCase& c = GetParam();
    // Each mask test turns one bit into a flag: Ctrl | Shift is 5, which sets the first and third
    // flags and leaves Alt and Meta false.
    KeyAction action = ActionForKey(KeyPress{c.key, c.code, (c.modifiers & Ctrl) != 0, (c.modifiers & Alt) != 0,
                                             (c.modifiers & Shift) != 0, (c.modifiers & Meta) != 0});
    // These are EXPECT checks, so a wrong row reports its effect, codes and default together.
    EXPECT_EQ(action.effect, c.effect);
    EXPECT_EQ(action.codes, c.codes);
    EXPECT_EQ(action.suppressDefault, c.suppressDefault);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// different. "Alt+=" and "Alt+-" both turn into "Alt__", so rows have to differ in their words and
// not just in punctuation.
INSTANTIATE_TEST_SUITE_P(Keys, KeyEvents, testing::ValuesIn(kCases), [](const testing::TestParamInfo<KeyCase>& info) {
    std::string name;
    // isalnum is undefined for negative values, which a plain char can hold, so the character goes
    // through unsigned char first.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

}  // namespace
}  // namespace platform::web
