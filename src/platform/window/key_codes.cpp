// Key to code: pure table lookups on SDL's key names, no SDL calls.
#include "platform/window/key_codes.hpp"

#include <optional>

#include "platform/window/cp437.hpp"

namespace platform::window {
namespace {

struct ScanKey {
    SDL_Keycode key;
    std::uint8_t scan;
};

// Keys without a character, by their PC scan codes.
constexpr ScanKey kScanKeys[] = {
    {SDLK_F1, 59},       {SDLK_F2, 60},       {SDLK_F3, 61},     {SDLK_F4, 62},     {SDLK_F5, 63},
    {SDLK_F6, 64},       {SDLK_F7, 65},       {SDLK_F8, 66},     {SDLK_F9, 67},     {SDLK_F10, 68},
    {SDLK_F11, 133},     {SDLK_F12, 134},     {SDLK_HOME, 71},   {SDLK_UP, 72},     {SDLK_PAGEUP, 73},
    {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},    {SDLK_END, 79},    {SDLK_DOWN, 80},   {SDLK_PAGEDOWN, 81},
    {SDLK_INSERT, 82},   {SDLK_DELETE, 83},
};

// The keypad without Num Lock is the cursor block (5 is the PC's "centre" key).
constexpr ScanKey kKeypadKeys[] = {
    {SDLK_KP_7, 71}, {SDLK_KP_8, 72}, {SDLK_KP_9, 73}, {SDLK_KP_4, 75},      {SDLK_KP_5, 76},
    {SDLK_KP_6, 77}, {SDLK_KP_1, 79}, {SDLK_KP_2, 80}, {SDLK_KP_3, 81},      {SDLK_KP_0, 82},
    {SDLK_KP_PERIOD, 83},
};

constexpr std::uint8_t kShiftTabScan = 15;

std::optional<std::uint8_t> Find(const ScanKey* begin, const ScanKey* end, SDL_Keycode key) {
    for (const ScanKey* k = begin; k != end; ++k) {
        if (k->key == key) return k->scan;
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

// Decodes one UTF-8 sequence at `i`, advancing it; nothing for a malformed one.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
    } else {
        return std::nullopt;
    }
    char32_t value = lead & (0x3F >> extra);
    for (int n = 0; n < extra; ++n) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return std::nullopt;
        value = value << 6 | (byte(i++) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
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
        case SDLK_TAB: return shift ? std::vector<std::uint8_t>{0, kShiftTabScan} : std::vector<std::uint8_t>{9};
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

std::vector<std::uint8_t> CodesForText(std::string_view utf8) {
    std::vector<std::uint8_t> codes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::optional<char32_t> character = NextCharacter(utf8, i);
        if (!character) continue;
        if (*character >= 0x20 && *character < 0x7F) {
            codes.push_back(static_cast<std::uint8_t>(*character));
        } else if (*character >= 0x80) {
            if (auto code = Cp437Code(*character)) codes.push_back(*code);
        }
    }
    return codes;
}

}  // namespace platform::window
