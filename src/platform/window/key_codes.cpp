// Key to code: pure table lookups on SDL's key names, no SDL calls.
#include "platform/window/key_codes.hpp"

#include <optional>

#include "platform/keyboard.hpp"

namespace platform::window {
namespace {

using keyboard::PcKey;
using keyboard::ScanCode;

struct ScanKey {
    SDL_Keycode key;
    PcKey pc;
};

// Keys without a character.
constexpr ScanKey kScanKeys[] = {
    {SDLK_F1, PcKey::F1},         {SDLK_F2, PcKey::F2},           {SDLK_F3, PcKey::F3},
    {SDLK_F4, PcKey::F4},         {SDLK_F5, PcKey::F5},           {SDLK_F6, PcKey::F6},
    {SDLK_F7, PcKey::F7},         {SDLK_F8, PcKey::F8},           {SDLK_F9, PcKey::F9},
    {SDLK_F10, PcKey::F10},       {SDLK_F11, PcKey::F11},         {SDLK_F12, PcKey::F12},
    {SDLK_HOME, PcKey::Home},     {SDLK_UP, PcKey::Up},           {SDLK_PAGEUP, PcKey::PageUp},
    {SDLK_LEFT, PcKey::Left},     {SDLK_RIGHT, PcKey::Right},     {SDLK_END, PcKey::End},
    {SDLK_DOWN, PcKey::Down},     {SDLK_PAGEDOWN, PcKey::PageDown}, {SDLK_INSERT, PcKey::Insert},
    {SDLK_DELETE, PcKey::Delete},
};

// The keypad without Num Lock is the cursor block.
constexpr ScanKey kKeypadKeys[] = {
    {SDLK_KP_7, PcKey::Home},   {SDLK_KP_8, PcKey::Up},    {SDLK_KP_9, PcKey::PageUp},
    {SDLK_KP_4, PcKey::Left},   {SDLK_KP_5, PcKey::Centre}, {SDLK_KP_6, PcKey::Right},
    {SDLK_KP_1, PcKey::End},    {SDLK_KP_2, PcKey::Down},  {SDLK_KP_3, PcKey::PageDown},
    {SDLK_KP_0, PcKey::Insert}, {SDLK_KP_PERIOD, PcKey::Delete},
};

std::optional<std::uint8_t> Find(const ScanKey* begin, const ScanKey* end, SDL_Keycode key) {
    for (const ScanKey* k = begin; k != end; ++k) {
        if (k->key == key) return ScanCode(k->pc);
    }
    return std::nullopt;
}

// Ctrl+letter by the layout's letter, or by the key's position where the layout has
// no Latin letters there.
std::optional<std::uint8_t> ControlLetter(SDL_Keycode key, SDL_Scancode scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint8_t>(key - SDLK_a + 1);
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z && (key < 0x20 || key > 0x7E)) {
        return static_cast<std::uint8_t>(scancode - SDL_SCANCODE_A + 1);
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> CodesForKey(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t modifiers) {
    bool ctrl = (modifiers & KMOD_CTRL) != 0;
    bool shift = (modifiers & KMOD_SHIFT) != 0;
    // AltGr types characters; with Ctrl it is not a Ctrl combination.
    bool altGr = (modifiers & (KMOD_MODE | KMOD_RALT)) != 0;

    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return {13};
        case SDLK_ESCAPE: return {27};
        case SDLK_BACKSPACE: return {8};
        case SDLK_TAB: return shift ? std::vector<std::uint8_t>{0, ScanCode(PcKey::ShiftTab)} : std::vector<std::uint8_t>{9};
        default: break;
    }
    if (auto scan = Find(std::begin(kScanKeys), std::end(kScanKeys), key)) return {0, *scan};
    if ((modifiers & KMOD_NUM) == 0) {
        if (auto scan = Find(std::begin(kKeypadKeys), std::end(kKeypadKeys), key)) return {0, *scan};
    }
    if (ctrl && !altGr) {
        if (auto code = ControlLetter(key, scancode)) return {*code};
    }
    return {};
}

std::uint16_t PressModifiers(std::uint16_t sdlModifiers, unsigned xState) {
    // The core protocol's masks: Shift, Control and Mod1, which is Alt under every layout.
    constexpr unsigned kShift = 1u << 0, kControl = 1u << 2, kAlt = 1u << 3;
    std::uint16_t modifiers = sdlModifiers;
    if ((xState & kShift) && !(modifiers & KMOD_SHIFT)) modifiers |= KMOD_LSHIFT;
    if ((xState & kControl) && !(modifiers & KMOD_CTRL)) modifiers |= KMOD_LCTRL;
    if ((xState & kAlt) && !(modifiers & KMOD_ALT)) modifiers |= KMOD_LALT;
    return modifiers;
}

}  // namespace platform::window
