// The backends' own actions, for the backends that show a picture (the window and the
// page): what a key does before the program may see it, and the names files are saved
// under. Both backends name a key press as a logical key (the key's place on the
// keyboard, the character the user's layout types there, the modifiers held) from their
// own device's events, and one table below decides what it does, so the window and the
// page take the same keys for the same things.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform::picture::actions {

// What a backend does itself; None leaves the key to the program.
enum class Action : std::uint8_t {
    None,
    ToggleFullscreen,  // Alt+Enter
    SavePicture,       // F12, PrintScreen
    Faster,            // Alt+Up: doubles the speed of runs
    Slower,            // Alt+Down: halves it
    ZoomIn,            // Alt+=, Alt+keypad +: the magnifier one level in
    ZoomOut,           // Alt+-, Alt+keypad -
    ZoomWhole,         // Alt+0: back to 1x
    SavePattern,       // Ctrl+S: the frame's cells as an RLE file
    PastePattern,      // Ctrl+V: the pattern text on the clipboard
    EndProgram,        // Ctrl+C, as in the terminal
    Step,              // Alt+Right: one generation
    Reset,             // Ctrl+R: the frame back to where its run began
    RandomFill,        // Ctrl+5: the frame's interior filled at random
};

// Where a key sits on the keyboard, named as on a US keyboard whatever the layout: only
// the places the table needs, and the letters, for Ctrl+letter on layouts without Latin
// letters.
enum class Place : std::uint8_t {
    Other,
    Enter,
    NumpadEnter,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Equal,
    Minus,
    Digit0,
    Digit5,
    Numpad0,
    NumpadAdd,
    NumpadSubtract,
    F12,
    PrintScreen,
    KeyA,  // KeyA + n is the n-th letter's place
    KeyZ = KeyA + 25,
};

constexpr Place LetterPlace(char letter) { return static_cast<Place>(static_cast<int>(Place::KeyA) + (letter - 'a')); }

struct LogicalKey {
    Place place = Place::Other;
    // What the layout types at that place without Shift's help where the backend can tell
    // (a lower-case letter, '=', '0'...), 0 for a key without a character.
    char32_t character = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool altGr = false;  // the layout's third level (AltGr, Mode_switch): it types characters
    bool meta = false;   // the system's key (Super, Command): its shortcuts are the desktop's
};

// The table's answer for a key press; None when the key is the program's.
Action ActionFor(const LogicalKey& key);

// The letter Ctrl+letter means: the layout's Latin letter, or the letter of the key's
// place where the layout types none there; 0 for any other key.
char ControlLetter(const LogicalKey& key);

// Names of saved files, pictures and patterns alike: "life-YYYYMMDD-HHMMSS" in local
// time, then "-N" from the second on, then the extension. The window tries them in turn
// against what its folder holds; the page, whose downloads the browser names, takes the
// first that this process has not given yet.
std::string Stamp(std::time_t when);
std::string SavedName(std::string_view stamp, std::string_view extension, int n);  // n from 1
// The first name for `stamp` not given before by this process (a second save in the same
// second, or after the clock was set back, never reuses one).
std::string NewName(std::string_view stamp, std::string_view extension);

}  // namespace platform::picture::actions
