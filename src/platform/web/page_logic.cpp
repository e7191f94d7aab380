// Keys go by two small tables (the places of keys without a character, and the keys whose
// character is a control code) and the backends' shared table for what the page does
// itself. A mouse's buttons are its own; fingers go through a small state machine. A
// finger that lands starts undecided: a second finger soon after makes a pair, which is
// the right button when it lifts without having pinched (a pinch must press nothing, or
// it would end the drawing it magnifies), otherwise the finger is the left one once it
// has waited, moved or lifted. A tap's press is kept until a report shows the pointer at
// rest where the finger touched, since the program acts on a press only with the mouse
// at rest, and the pointer jumped there.
#include "platform/web/page_logic.hpp"

#include <cmath>
#include <iterator>
#include <map>

#include "platform/keyboard.hpp"
#include "platform/text.hpp"

namespace platform::web::page_logic {

using picture::actions::Action;
using picture::actions::LogicalKey;
using picture::actions::Place;

// --- Keys.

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

struct PlacedKey {
    std::string_view code;
    Place place;
};

// The places the table binds, by the DOM's names for them (the letters are worked out).
constexpr PlacedKey kPlaces[] = {
    {"Enter", Place::Enter},           {"NumpadEnter", Place::NumpadEnter},
    {"ArrowUp", Place::ArrowUp},       {"ArrowDown", Place::ArrowDown},
    {"ArrowLeft", Place::ArrowLeft},   {"ArrowRight", Place::ArrowRight},
    {"Equal", Place::Equal},           {"Minus", Place::Minus},
    {"Digit0", Place::Digit0},         {"Digit5", Place::Digit5},         {"Numpad0", Place::Numpad0},
    {"NumpadAdd", Place::NumpadAdd},   {"NumpadSubtract", Place::NumpadSubtract},
    {"F12", Place::F12},               {"PrintScreen", Place::PrintScreen},
};

Place PlaceOf(std::string_view code, std::string_view key) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return picture::actions::LetterPlace(static_cast<char>(code[3] - 'A' + 'a'));
    }
    for (const PlacedKey& k : kPlaces) {
        if (k.code == code) return k.place;
    }
    // Enter and PrintScreen were always known by their names too, which some keyboards
    // (virtual ones, remapped ones) give with another place or none.
    if (key == "Enter") return Place::Enter;
    if (key == "PrintScreen") return Place::PrintScreen;
    return Place::Other;
}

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

KeyOutcome Codes(std::vector<std::uint8_t> codes) { return KeyOutcome{Action::None, std::move(codes), true}; }

}  // namespace

LogicalKey LogicalKeyFor(const KeyPress& press) {
    LogicalKey logical;
    logical.place = PlaceOf(press.code, press.key);
    // The character as typed, Shift's included: the table binds both = and +.
    if (IsOneCharacter(press.key)) logical.character = text::FirstCharacter(press.key).value;
    logical.ctrl = press.ctrl;
    logical.alt = press.alt;
    logical.shift = press.shift;
    // A page is not told of AltGr apart: where it comes as Ctrl+Alt the table binds
    // nothing to that pair, and elsewhere the browser gives the character with neither.
    logical.altGr = false;
    logical.meta = press.meta;
    return logical;
}

bool PageTakes(Action action) {
    switch (action) {
        case Action::None:
        case Action::PastePattern:
        case Action::EndProgram: return false;
        default: return true;
    }
}

KeyOutcome ForKey(const KeyPress& press) {
    if (press.meta) return {};
    const LogicalKey logical = LogicalKeyFor(press);
    const Action action = picture::actions::ActionFor(logical);
    if (PageTakes(action)) return KeyOutcome{action, {}, true};
    // The browser's paste brings the pattern's text to the page: no key, nor suppressed.
    if (action == Action::PastePattern) return {};

    for (const ControlKey& k : kControlKeys) {
        if (press.key != k.key) continue;
        if (k.code == 9 && press.shift) return Codes({0, ScanCode(PcKey::ShiftTab)});
        return Codes({k.code});
    }
    // Ctrl with Alt is AltGr on some systems: it types characters.
    if (press.ctrl && !press.alt) {
        if (char letter = picture::actions::ControlLetter(logical)) {
            return Codes({static_cast<std::uint8_t>(letter - 'a' + 1)});
        }
        return {};
    }
    if (IsOneCharacter(press.key)) {
        std::vector<std::uint8_t> codes = keyboard::CodesForText(press.key);
        return codes.empty() ? KeyOutcome{} : Codes(std::move(codes));
    }
    if (auto scan = ScanCodeAt(press.code)) {
        KeyOutcome outcome = Codes({0, *scan});
        outcome.suppressDefault = press.code != "F5" && press.code != "F11";
        return outcome;
    }
    return {};
}

// --- Pointers.

namespace {


constexpr std::uint16_t kLeft = 1;
constexpr std::uint16_t kRight = 2;
constexpr std::uint16_t kMiddle = 4;

enum class Touch { None, Undecided, Left, TwoFingers };

struct Finger {
    double x, y;
};

double x = 0;
double y = 0;
std::uint16_t mouseButtons = 0;
std::uint16_t latched = 0;    // pressed since the last report
std::uint16_t keptUntilRest = 0;  // pressed, and kept until a report at rest
bool reported = false;
double reportedX = 0;
double reportedY = 0;

Touch touch = Touch::None;
int firstFinger = -1;
double firstLanded = 0;
Finger firstAt{0, 0};
std::map<int, Finger> fingers;
// The pair's distance when the second finger landed, and at the pinch's last step.
double pairDistance = 0;
double stepDistance = 0;
bool pinching = false;
int pinchSteps = 0;
Finger pinchAt{0, 0};

std::uint16_t DriverButton(int domButton) {
    switch (domButton) {
        case 0: return kLeft;
        case 1: return kMiddle;
        case 2: return kRight;
        default: return 0;
    }
}

std::uint16_t DriverButtons(unsigned domButtons) {
    return static_cast<std::uint16_t>(domButtons & (kLeft | kRight | kMiddle));
}

void BecomeLeft() {
    touch = Touch::Left;
    latched |= kLeft;
}

void DecideByTime(double nowMs) {
    if (touch == Touch::Undecided && nowMs - firstLanded >= kSecondFingerMs) BecomeLeft();
}

// The first two fingers down: their distance and midpoint.
bool Pair(double& distance, Finger& middle) {
    if (fingers.size() < 2) return false;
    const Finger& a = fingers.begin()->second;
    const Finger& b = std::next(fingers.begin())->second;
    distance = std::hypot(a.x - b.x, a.y - b.y);
    middle = Finger{(a.x + b.x) / 2, (a.y + b.y) / 2};
    return true;
}

void FollowPinch() {
    double distance = 0;
    Finger middle{0, 0};
    if (!Pair(distance, middle)) return;
    int step = 0;
    if (!pinching) {
        if (std::abs(distance - pairDistance) > kPinchSlop) step = distance > pairDistance ? 1 : -1;
    } else if (std::abs(distance - stepDistance) > kPinchSlop) {
        if (distance >= stepDistance * kPinchStepRatio) step = 1;
        if (distance * kPinchStepRatio <= stepDistance) step = -1;
    }
    if (step == 0) return;
    pinching = true;
    stepDistance = distance;
    pinchSteps += step;
    pinchAt = middle;
}

void HandleMouse(const PointerEvent& e) {
    x = e.x;
    y = e.y;
    std::uint16_t now = DriverButtons(e.buttons);
    if (e.phase == Phase::Down) now |= DriverButton(e.button);
    if (e.phase == Phase::Cancel) now = 0;
    latched |= now & ~mouseButtons;
    mouseButtons = now;
}

void HandleTouch(const PointerEvent& e) {
    switch (e.phase) {
        case Phase::Down:
            DecideByTime(e.timeMs);  // a second finger too late finds the first decided
            fingers[e.id] = Finger{e.x, e.y};
            if (fingers.size() == 1) {
                touch = Touch::Undecided;
                firstFinger = e.id;
                firstLanded = e.timeMs;
                firstAt = Finger{e.x, e.y};
                x = e.x;
                y = e.y;
            } else if (touch == Touch::Undecided) {
                touch = Touch::TwoFingers;
                pinching = false;
                Finger middle{0, 0};
                Pair(pairDistance, middle);
            }
            break;
        case Phase::Move:
            if (fingers.count(e.id) == 0) break;
            fingers[e.id] = Finger{e.x, e.y};
            if (touch == Touch::TwoFingers) FollowPinch();
            // A pair's fingers leave the pointer where it is, so a pinch moves nothing.
            if (e.id != firstFinger || touch == Touch::TwoFingers) break;
            x = e.x;
            y = e.y;
            DecideByTime(e.timeMs);
            if (touch == Touch::Undecided && std::hypot(e.x - firstAt.x, e.y - firstAt.y) > kTouchMoveSlop) {
                BecomeLeft();
            }
            break;
        case Phase::Up:
        case Phase::Cancel:
            if (fingers.count(e.id) == 0) break;
            fingers[e.id] = Finger{e.x, e.y};
            if (touch == Touch::TwoFingers) FollowPinch();
            fingers.erase(e.id);
            if (e.id == firstFinger && !(touch == Touch::TwoFingers && pinching)) {
                x = e.x;
                y = e.y;
                DecideByTime(e.timeMs);
                if (touch == Touch::Undecided && e.phase == Phase::Up) keptUntilRest |= kLeft;  // a tap
                if (touch != Touch::TwoFingers) touch = Touch::None;
            }
            if (fingers.empty()) {
                // The pair's tap, kept until a report at rest as a finger's is.
                if (touch == Touch::TwoFingers && !pinching && e.phase == Phase::Up) keptUntilRest |= kRight;
                touch = Touch::None;
            }
            break;
    }
}

}  // namespace

void HandlePointer(const PointerEvent& event) {
    if (event.touch) {
        HandleTouch(event);
    } else {
        HandleMouse(event);
    }
}

PointerReport ReadPointer(double nowMs) {
    DecideByTime(nowMs);
    std::uint16_t level = mouseButtons;
    if (touch == Touch::Left) level |= kLeft;
    bool atRest = reported && x == reportedX && y == reportedY;
    PointerReport report{x, y, static_cast<std::uint16_t>(level | latched | keptUntilRest)};
    latched = 0;
    if (atRest) keptUntilRest = 0;
    reported = true;
    reportedX = x;
    reportedY = y;
    return report;
}

bool LeftHeld(double nowMs) {
    DecideByTime(nowMs);
    return ((mouseButtons | latched | keptUntilRest) & kLeft) != 0 || touch == Touch::Left;
}

std::optional<double> NextFingerDecision() {
    if (touch != Touch::Undecided) return std::nullopt;
    return firstLanded + kSecondFingerMs;
}

std::optional<Pinch> TakePinch() {
    if (pinchSteps == 0) return std::nullopt;
    Pinch pinch{pinchSteps, pinchAt.x, pinchAt.y};
    pinchSteps = 0;
    return pinch;
}

Position PointerAt() { return Position{x, y}; }

void ResetPointers() {
    x = y = 0;
    mouseButtons = latched = keptUntilRest = 0;
    reported = false;
    reportedX = reportedY = 0;
    touch = Touch::None;
    firstFinger = -1;
    firstLanded = 0;
    firstAt = Finger{0, 0};
    fingers.clear();
    pairDistance = stepDistance = 0;
    pinching = false;
    pinchSteps = 0;
    pinchAt = Finger{0, 0};
}

// --- The canvas.

picture::view::Size DevicePixels(CssSize page, double devicePixelRatio) {
    return picture::view::Size{static_cast<int>(std::lround(page.width * devicePixelRatio)),
                               static_cast<int>(std::lround(page.height * devicePixelRatio))};
}

picture::view::Point CanvasPoint(double cssX, double cssY, CssSize page, picture::view::Size pixels) {
    if (page.width <= 0 || page.height <= 0) return picture::view::Point{0, 0};
    int x = static_cast<int>(std::floor(cssX * pixels.width / page.width));
    int y = static_cast<int>(std::floor(cssY * pixels.height / page.height));
    return picture::view::OutputPoint(x, y, pixels, pixels);
}

}  // namespace platform::web::page_logic
