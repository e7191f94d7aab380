// One table of the backends' keys. A key may be bound by its place (keys that type no
// character, and keys a layout may move: Alt changes the character on some systems, a
// Mac's Alt+= types "≠") or by the character the layout types (for layouts that have =
// or + elsewhere); Ctrl+letter goes by the layout's letter, as users expect of Ctrl+S.
#include "platform/picture/actions.hpp"

#include <set>
#include <string>

namespace platform::picture::actions {
namespace {

enum class Want : std::uint8_t { No, Yes, Any };

struct Binding {
    Action action;
    Want ctrl;
    Want alt;
    Place place;         // Place::Other: matched by the character or the letter instead
    char32_t character;  // 0: matched by the place
    char letter = 0;     // Ctrl+letter, by ControlLetter
};

constexpr Binding kBindings[] = {
    {Action::ToggleFullscreen, Want::No, Want::Yes, Place::Enter, 0},
    {Action::ToggleFullscreen, Want::No, Want::Yes, Place::NumpadEnter, 0},
    {Action::SavePicture, Want::Any, Want::Any, Place::F12, 0},
    {Action::SavePicture, Want::Any, Want::Any, Place::PrintScreen, 0},
    // The arrows' own keys, not the keypad's.
    {Action::Faster, Want::No, Want::Yes, Place::ArrowUp, 0},
    {Action::Slower, Want::No, Want::Yes, Place::ArrowDown, 0},
    {Action::ZoomIn, Want::No, Want::Yes, Place::Equal, 0},
    {Action::ZoomIn, Want::No, Want::Yes, Place::NumpadAdd, 0},
    {Action::ZoomIn, Want::No, Want::Yes, Place::Other, U'='},
    {Action::ZoomIn, Want::No, Want::Yes, Place::Other, U'+'},
    {Action::ZoomOut, Want::No, Want::Yes, Place::Minus, 0},
    {Action::ZoomOut, Want::No, Want::Yes, Place::NumpadSubtract, 0},
    {Action::ZoomOut, Want::No, Want::Yes, Place::Other, U'-'},
    {Action::ZoomWhole, Want::No, Want::Yes, Place::Digit0, 0},
    {Action::ZoomWhole, Want::No, Want::Yes, Place::Numpad0, 0},
    {Action::ZoomWhole, Want::No, Want::Yes, Place::Other, U'0'},
    // Ctrl with Alt is AltGr on some systems: it types characters, so it binds nothing.
    {Action::SavePattern, Want::Yes, Want::No, Place::Other, 0, 's'},
    {Action::PastePattern, Want::Yes, Want::No, Place::Other, 0, 'v'},
    {Action::EndProgram, Want::Yes, Want::No, Place::Other, 0, 'c'},
    // The player's controls go by the key's place whatever the layout: the cursor key,
    // the main row's 5 (not the keypad's), the R key.
    {Action::Step, Want::No, Want::Yes, Place::ArrowRight, 0},
    {Action::Reset, Want::Yes, Want::No, LetterPlace('r'), 0},
    {Action::RandomFill, Want::Yes, Want::No, Place::Digit5, 0},
};

constexpr bool Matches(Want want, bool held) { return want == Want::Any || (want == Want::Yes) == held; }

bool Matches(const Binding& binding, const LogicalKey& key) {
    if (!Matches(binding.ctrl, key.ctrl) || !Matches(binding.alt, key.alt)) return false;
    if (binding.letter != 0) return !key.altGr && ControlLetter(key) == binding.letter;
    if (binding.character != 0) return key.character == binding.character;
    return key.place == binding.place;
}

}  // namespace

char ControlLetter(const LogicalKey& key) {
    char32_t c = key.character;
    if (c >= U'a' && c <= U'z') return static_cast<char>(c);
    if (c >= U'A' && c <= U'Z') return static_cast<char>(c - U'A' + U'a');
    // A layout without a Latin letter there: the letter of the key's place.
    bool latin = c >= 0x20 && c < 0x7F;
    if (!latin && key.place >= Place::KeyA && key.place <= Place::KeyZ) {
        return static_cast<char>('a' + (static_cast<int>(key.place) - static_cast<int>(Place::KeyA)));
    }
    return 0;
}

Action ActionFor(const LogicalKey& key) {
    // The system key's shortcuts belong to the desktop or the browser.
    if (key.meta) return Action::None;
    for (const Binding& binding : kBindings) {
        if (Matches(binding, key)) return binding.action;
    }
    return Action::None;
}

std::string Stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, "life-%Y%m%d-%H%M%S", &local);
    return text;
}

std::string SavedName(std::string_view stamp, std::string_view extension, int n) {
    std::string name(stamp);
    if (n > 1) {
        name.push_back('-');
        name.append(std::to_string(n));
    }
    name.append(extension);
    return name;
}

std::string NewName(std::string_view stamp, std::string_view extension) {
    // Every name given is kept (a few bytes a save), so even a clock set back repeats none.
    static std::set<std::string> given;
    std::string name = SavedName(stamp, extension, 1);
    for (int n = 2; given.contains(name); ++n) name = SavedName(stamp, extension, n);
    given.insert(name);
    return name;
}

}  // namespace platform::picture::actions
