// Key presses into PC keyboard codes, and into the logical keys the shared key table reads.
#include "platform/window/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/logical_keys.hpp"

namespace platform::window::input {
namespace {

namespace actions = picture::actions;
using actions::Action;
using actions::LetterPlace;
using actions::LogicalKey;
using actions::Place;

using Codes = std::vector<std::uint8_t>;

// One key press and the bytes the program should get for it. One byte is a character code, as 13
// for Enter; a 0 followed by a byte is a key without a character, as 0, 59 for F1; an empty list
// means the press itself gives nothing.
struct KeyCase {
    const char* name;
    // What the layout types and where the key sits are given apart because they can disagree. With
    // Ctrl, a Latin letter counts by what it types: q at the A position gives 17. The Cyrillic
    // 0x444 at that same position has no such code, so the position decides and gives 1.
    SDL_Keycode key;
    SDL_Scancode scancode;
    // SDL's modifier bits, locks included, since Num Lock changes the answer: keypad 8 gives 0, 72
    // without KMOD_NUM and nothing with it, as its digit then arrives as text.
    std::uint16_t modifiers;
    Codes expected;
};

// Ctrl with a letter gives the letter's number in the alphabet, 1 for A up to 26 for Z, and Shift
// beside it changes nothing. F1 to F10 run from 59 to 68, but F11 and F12 are 133 and 134, so they
// can't be had by counting on. Characters expect an empty list because their text comes
// separately; a code here as well would enter them twice.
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
        // EXPECT rather than ASSERT lets the rows after a failing one still run, and the name
        // tells which row failed.
        EXPECT_EQ(CodesForKey(c.key, c.scancode, c.modifiers), c.expected) << c.name;
    }
}

// The X server's record of a press adds what SDL forgot, and takes nothing away.
TEST(PressModifiers, Table) {
    // The bits of an X event's state: Shift, Lock, Control, Mod1 and Mod2. Alt is taken to be
    // Mod1, and Num Lock Mod2, as is usual under X.
    constexpr unsigned kShift = 1, kLock = 2, kControl = 4, kAlt = 8, kMod2 = 16;
    // X's state doesn't tell left from right, so a modifier that only X knows is added as the left
    // one: 4 | 1 with nothing from SDL becomes KMOD_LCTRL | KMOD_LSHIFT. If SDL already has either
    // side, that side stays alone, so KMOD_RALT with X's 8 doesn't gain KMOD_LALT.
    struct Case {
        const char* name;
        std::uint16_t sdl;
        unsigned x;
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

using testsupport::Key;

// A press with both of its expected results, the logical key and the action the shared table gives
// for it. Having both shows whether a wrong action comes from the translation or from the table.
struct PressCase {
    const char* layout;
    const char* what;
    SDL_Keycode key;
    SDL_Scancode scancode;
    std::uint16_t modifiers;
    // Built by Key from a place, a character (0 for none) and a letter for each modifier held: c,
    // a, s, g for AltGr and m for meta. Num Lock has no letter, so the rows with kNum expect the
    // same flags as those without it.
    LogicalKey logical;
    Action action;
};

// Compares field by field so that a failure names the part that differs. The enums and the
// character are cast to integers to be printed as plain numbers.
void ExpectPress(const PressCase& c) {
    SCOPED_TRACE(std::string(c.layout) + ": " + c.what);
    const LogicalKey got = LogicalKeyFor(c.key, c.scancode, c.modifiers);
    EXPECT_EQ(static_cast<int>(got.place), static_cast<int>(c.logical.place));
    EXPECT_EQ(static_cast<std::uint32_t>(got.character), static_cast<std::uint32_t>(c.logical.character));
    EXPECT_EQ(got.ctrl, c.logical.ctrl);
    EXPECT_EQ(got.alt, c.logical.alt);
    EXPECT_EQ(got.shift, c.logical.shift);
    EXPECT_EQ(got.altGr, c.logical.altGr);
    EXPECT_EQ(got.meta, c.logical.meta);
    // The action is looked up from the key just made, not from the expected one, so this checks
    // the way from SDL's press to the action as a whole.
    EXPECT_EQ(static_cast<int>(actions::ActionFor(got)), static_cast<int>(c.action));
}

// The same physical presses as the page's test has them, row for row (there from the DOM's
// key and code): under a US (QWERTY) and a French (AZERTY) layout and on the keypad, SDL's
// key (what the layout types), scancode (the US key at that place) and modifiers, the
// logical key they make and the table's action for it. The window takes every action.
// Unlike the DOM's, SDL's key is what the layout types without Shift, and none for the
// keypad's keys: there the place alone decides.
TEST(LogicalKeyFor, TheSamePressesAsOnThePage) {
    constexpr std::uint16_t kAlt = KMOD_LALT, kCtrl = KMOD_LCTRL, kShift = KMOD_LSHIFT, kNum = KMOD_NUM;
    // Some actions go by place, others by character. On AZERTY, Alt at the Digit0 place types
    // U+00E0 and still zooms to the whole, by its place; Alt at the Digit6 place types a minus and
    // zooms out by that character, its place being Other. Keypad 8 and 6 without Num Lock are
    // Other too, not arrows, so with Alt they neither change the speed nor step.
    const PressCase cases[] = {
        {"QWERTY", "Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kAlt,
         Key(Place::Enter, 0, "a"), Action::ToggleFullscreen},
        {"keypad", "Alt+keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, kAlt | kNum,
         Key(Place::NumpadEnter, 0, "a"), Action::ToggleFullscreen},
        {"QWERTY", "F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, Key(Place::F12, 0), Action::SavePicture},
        {"QWERTY", "PrintScreen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, Key(Place::PrintScreen, 0),
         Action::SavePicture},
        {"QWERTY", "Alt+Up", SDLK_UP, SDL_SCANCODE_UP, kAlt, Key(Place::ArrowUp, 0, "a"), Action::Faster},
        {"QWERTY", "Alt+Down", SDLK_DOWN, SDL_SCANCODE_DOWN, kAlt, Key(Place::ArrowDown, 0, "a"), Action::Slower},
        {"keypad", "Alt+keypad 8 without Num Lock", SDLK_KP_8, SDL_SCANCODE_KP_8, kAlt,
         Key(Place::Other, 0, "a"), Action::None},
        {"QWERTY", "Alt+=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, kAlt, Key(Place::Equal, U'=', "a"), Action::ZoomIn},
        {"QWERTY", "Alt+Shift+=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, kAlt | kShift,
         Key(Place::Equal, U'=', "as"), Action::ZoomIn},
        {"keypad", "Alt+keypad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, kAlt | kNum,
         Key(Place::NumpadAdd, 0, "a"), Action::ZoomIn},
        {"QWERTY", "Alt+-", SDLK_MINUS, SDL_SCANCODE_MINUS, kAlt, Key(Place::Minus, U'-', "a"), Action::ZoomOut},
        {"keypad", "Alt+keypad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, kAlt | kNum,
         Key(Place::NumpadSubtract, 0, "a"), Action::ZoomOut},
        {"QWERTY", "Alt+0", SDLK_0, SDL_SCANCODE_0, kAlt, Key(Place::Digit0, U'0', "a"), Action::ZoomWhole},
        {"keypad", "Alt+keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, kAlt | kNum,
         Key(Place::Numpad0, 0, "a"), Action::ZoomWhole},
        {"QWERTY", "Ctrl+S", SDLK_s, SDL_SCANCODE_S, kCtrl, Key(LetterPlace('s'), U's', "c"), Action::SavePattern},
        {"QWERTY", "Ctrl+V", SDLK_v, SDL_SCANCODE_V, kCtrl, Key(LetterPlace('v'), U'v', "c"), Action::PastePattern},
        {"QWERTY", "Ctrl+C", SDLK_c, SDL_SCANCODE_C, kCtrl, Key(LetterPlace('c'), U'c', "c"), Action::EndProgram},
        {"QWERTY", "Ctrl+A", SDLK_a, SDL_SCANCODE_A, kCtrl, Key(LetterPlace('a'), U'a', "c"), Action::None},
        {"AZERTY", "Ctrl at QWERTY's Q place", SDLK_a, SDL_SCANCODE_Q, kCtrl,
         Key(LetterPlace('q'), U'a', "c"), Action::None},
        {"AZERTY", "Ctrl at the S place", SDLK_s, SDL_SCANCODE_S, kCtrl, Key(LetterPlace('s'), U's', "c"),
         Action::SavePattern},
        {"AZERTY", "Alt at the Digit0 place", 0xE0, SDL_SCANCODE_0, kAlt,
         Key(Place::Digit0, U'\u00e0', "a"), Action::ZoomWhole},
        {"AZERTY", "Alt at the Digit6 place", SDLK_MINUS, SDL_SCANCODE_6, kAlt, Key(Place::Other, U'-', "a"),
         Action::ZoomOut},
        {"QWERTY", "Alt+Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, kAlt, Key(Place::ArrowRight, 0, "a"), Action::Step},
        {"AZERTY", "Alt+Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, kAlt, Key(Place::ArrowRight, 0, "a"), Action::Step},
        {"QWERTY", "Right alone", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, Key(Place::ArrowRight, 0), Action::None},
        {"keypad", "Alt+keypad 6 without Num Lock", SDLK_KP_6, SDL_SCANCODE_KP_6, kAlt, Key(Place::Other, 0, "a"),
         Action::None},
        {"QWERTY", "Ctrl+R", SDLK_r, SDL_SCANCODE_R, kCtrl, Key(LetterPlace('r'), U'r', "c"), Action::Reset},
        {"AZERTY", "Ctrl at the R place", SDLK_r, SDL_SCANCODE_R, kCtrl, Key(LetterPlace('r'), U'r', "c"),
         Action::Reset},
        {"QWERTY", "Ctrl+5", SDLK_5, SDL_SCANCODE_5, kCtrl, Key(Place::Digit5, U'5', "c"), Action::RandomFill},
        {"AZERTY", "Ctrl at the Digit5 place (types a parenthesis)", SDLK_LEFTPAREN, SDL_SCANCODE_5, kCtrl,
         Key(Place::Digit5, U'(', "c"), Action::RandomFill},
        {"keypad", "Ctrl+keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, kCtrl | kNum, Key(Place::Other, 0, "c"),
         Action::None},
        {"keypad", "Ctrl+keypad 5 without Num Lock", SDLK_KP_5, SDL_SCANCODE_KP_5, kCtrl, Key(Place::Other, 0, "c"),
         Action::None},
    };
    for (const PressCase& c : cases) ExpectPress(c);
}

// What only the window's own device has: modifiers SDL names apart, a layout without
// Latin letters, and keys SDL finds at an unexpected place.
TEST(LogicalKeyFor, TheWindowsOwnPresses) {
    // Extra modifiers matter differently by action: Shift leaves Alt+Up and F12 working, while
    // Ctrl beside Alt+Enter, either Alt beside a Ctrl letter, or the Super key takes the action
    // away. PrintScreen has to be known by its key when the scancode is unknown. The equals sign
    // at the slash position has the place Other, so its character alone makes it zoom in.
    const PressCase cases[] = {
        {"QWERTY", "Ctrl+Alt+Enter is not Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL | KMOD_LALT,
         Key(Place::Enter, 0, "ca"), Action::None},
        {"QWERTY", "right Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT, Key(Place::Enter, 0, "a"),
         Action::ToggleFullscreen},
        {"QWERTY", "Shift+Ctrl+F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_LSHIFT | KMOD_RCTRL, Key(Place::F12, 0, "sc"),
         Action::SavePicture},
        {"Cyrillic", "Ctrl at the S place", 0x44B, SDL_SCANCODE_S, KMOD_LCTRL,
         Key(LetterPlace('s'), U'\u044b', "c"), Action::SavePattern},
        {"QWERTY", "Ctrl+AltGr+S types a character", SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL | KMOD_MODE,
         Key(LetterPlace('s'), U's', "cg"), Action::None},
        {"QWERTY", "Ctrl+right Alt+C is no Ctrl+C", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL | KMOD_RALT,
         Key(LetterPlace('c'), U'c', "ca"), Action::None},
        {"QWERTY", "Super+F12 is the desktop's", SDLK_F12, SDL_SCANCODE_F12, KMOD_LGUI,
         Key(Place::F12, 0, "m"), Action::None},
        {"any", "PrintScreen that SDL finds at no place", SDLK_PRINTSCREEN, SDL_SCANCODE_UNKNOWN, KMOD_NONE,
         Key(Place::PrintScreen, 0), Action::SavePicture},
        {"another layout", "Alt+= where = is on another key", SDLK_EQUALS, SDL_SCANCODE_SLASH, KMOD_LALT,
         Key(Place::Other, U'=', "a"), Action::ZoomIn},
        {"QWERTY", "Alt+Shift+Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_LALT | KMOD_LSHIFT, Key(Place::ArrowUp, 0, "as"),
         Action::Faster},
        {"QWERTY", "Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, Key(Place::Other, 0), Action::None},
    };
    for (const PressCase& c : cases) ExpectPress(c);
}

// A key the table leaves still gives the program its codes.
TEST(LogicalKeyFor, WhatTheTableLeavesIsTheProgramsAsBefore) {
    // Keypad 8 is Place::Other to the table even with Alt, yet the program still gets the code of
    // Up, the same 0, 72 as without Alt.
    EXPECT_EQ(CodesForKey(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_LALT), (Codes{0, 72}));
    EXPECT_EQ(CodesForKey(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL), (Codes{1}));
    // The key types a but sits at the Q place. The code follows the letter typed, 1, and not the
    // place, which would give 17.
    EXPECT_EQ(CodesForKey(SDLK_a, SDL_SCANCODE_Q, KMOD_LCTRL), (Codes{1}));
    // Ctrl and Alt together keep the table from switching to full screen, and Enter then reaches
    // the program as its plain 13.
    EXPECT_EQ(CodesForKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL | KMOD_LALT), (Codes{13}));
    // Beside the player's controls: Right alone, and Ctrl with the keypad's 5.
    EXPECT_EQ(CodesForKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE), (Codes{0, 77}));
    // The keypad's 5 keeps its code under Ctrl, unlike the digits of the main row: Ctrl+1 in the
    // table above gives nothing. With Ctrl the main row's 5 is the random fill, so the two keys
    // mustn't be mixed up.
    EXPECT_EQ(CodesForKey(SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_LCTRL), (Codes{0, 76}));
}

}  // namespace
}  // namespace platform::window::input
