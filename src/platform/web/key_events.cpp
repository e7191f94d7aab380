// Key to action: table lookups on the DOM's key and code names, no browser calls.
#include "platform/web/key_events.hpp"

#include <optional>

#include "platform/keyboard.hpp"
#include "platform/text.hpp"

namespace platform::web {
namespace {

using keyboard::PcKey;
using keyboard::ScanCode;

struct NamedKey {
    std::string_view code;
    PcKey pc;
};

// Keys without a character, by their place; the keypad without Num Lock is the cursor
// block (with Num Lock its keys type digits, and `key` says so).
constexpr NamedKey kScanKeys[] = {
    {"F1", PcKey::F1},           {"F2", PcKey::F2},         {"F3", PcKey::F3},
    {"F4", PcKey::F4},           {"F5", PcKey::F5},         {"F6", PcKey::F6},
    {"F7", PcKey::F7},           {"F8", PcKey::F8},         {"F9", PcKey::F9},
    {"F10", PcKey::F10},         {"F11", PcKey::F11},       {"F12", PcKey::F12},
    {"Home", PcKey::Home},       {"ArrowUp", PcKey::Up},    {"PageUp", PcKey::PageUp},
    {"ArrowLeft", PcKey::Left},  {"ArrowRight", PcKey::Right}, {"End", PcKey::End},
    {"ArrowDown", PcKey::Down},  {"PageDown", PcKey::PageDown}, {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},
    {"Numpad7", PcKey::Home},    {"Numpad8", PcKey::Up},    {"Numpad9", PcKey::PageUp},
    {"Numpad4", PcKey::Left},    {"Numpad5", PcKey::Centre}, {"Numpad6", PcKey::Right},
    {"Numpad1", PcKey::End},     {"Numpad2", PcKey::Down},  {"Numpad3", PcKey::PageDown},
    {"Numpad0", PcKey::Insert},  {"NumpadDecimal", PcKey::Delete},
};

struct ControlKey {
    std::string_view key;
    std::uint8_t code;
};

// Keys whose character is a control code.
constexpr ControlKey kControlKeys[] = {{"Enter", 13}, {"Escape", 27}, {"Backspace", 8}, {"Tab", 9}};

std::optional<std::uint8_t> ScanCodeAt(std::string_view code) {
    for (const NamedKey& k : kScanKeys) {
        if (k.code == code) return ScanCode(k.pc);
    }
    return std::nullopt;
}

// One character's UTF-8, as `key` gives a key that types one; named keys are longer words.
bool IsOneCharacter(std::string_view key) {
    std::size_t length = text::FirstCharacter(key).length;
    return length != 0 && key.size() == length;
}

// Ctrl+letter by the layout's letter, or by the key's place where the layout has no
// Latin letter there.
std::optional<std::uint8_t> ControlLetter(std::string_view key, std::string_view code) {
    if (key.size() == 1) {
        char c = key[0];
        if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 1);
        if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c - 'A' + 1);
    }
    bool latin = key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7F;
    if (!latin && code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<std::uint8_t>(code[3] - 'A' + 1);
    }
    return std::nullopt;
}

KeyAction Codes(std::vector<std::uint8_t> codes) { return KeyAction{KeyEffect::Codes, std::move(codes), true}; }

// The magnifier's keys by their place, since Alt changes the character on some systems
// (a Mac's Alt+= types "≠"); by the character too, for layouts with = or + elsewhere.
KeyEffect ZoomEffect(const KeyPress& press) {
    if (press.code == "Equal" || press.code == "NumpadAdd" || press.key == "=" || press.key == "+") {
        return KeyEffect::ZoomIn;
    }
    if (press.code == "Minus" || press.code == "NumpadSubtract" || press.key == "-") return KeyEffect::ZoomOut;
    if (press.code == "Digit0" || press.code == "Numpad0" || press.key == "0") return KeyEffect::ZoomWhole;
    return KeyEffect::None;
}

}  // namespace

KeyAction ActionForKey(const KeyPress& press) {
    if (press.meta) return {};
    if (press.code == "F12" || press.key == "PrintScreen") return KeyAction{KeyEffect::SavePicture, {}, true};
    if (press.alt && !press.ctrl && press.key == "Enter") return KeyAction{KeyEffect::ToggleFullscreen, {}, true};
    // The arrows' own keys, not the keypad's, as the window takes them.
    if (press.alt && !press.ctrl && press.code == "ArrowUp") return KeyAction{KeyEffect::Faster, {}, true};
    if (press.alt && !press.ctrl && press.code == "ArrowDown") return KeyAction{KeyEffect::Slower, {}, true};
    if (press.alt && !press.ctrl) {
        if (KeyEffect zoom = ZoomEffect(press); zoom != KeyEffect::None) return KeyAction{zoom, {}, true};
    }

    for (const ControlKey& k : kControlKeys) {
        if (press.key != k.key) continue;
        if (k.code == 9 && press.shift) return Codes({0, ScanCode(PcKey::ShiftTab)});
        return Codes({k.code});
    }
    // Ctrl with Alt is AltGr on some systems: it types characters.
    if (press.ctrl && !press.alt) {
        auto code = ControlLetter(press.key, press.code);
        // Ctrl+V stays the browser's: its paste brings pattern text to the page.
        if (code == 22) return {};
        if (code) return Codes({*code});
        return {};
    }
    if (IsOneCharacter(press.key)) {
        std::vector<std::uint8_t> codes = keyboard::CodesForText(press.key);
        return codes.empty() ? KeyAction{} : Codes(std::move(codes));
    }
    if (auto scan = ScanCodeAt(press.code)) {
        KeyAction action = Codes({0, *scan});
        action.suppressDefault = press.code != "F5" && press.code != "F11";
        return action;
    }
    return {};
}

}  // namespace platform::web
