// A mouse's buttons are its own; fingers go through a small state machine. A finger that
// lands starts undecided: a second finger soon after makes the pair the right button,
// otherwise the finger is the left one once it has waited, moved or lifted. A tap's press
// is kept until a report shows the pointer at rest where the finger touched, since the
// program acts on a press only with the mouse at rest, and the pointer jumped there.
#include "platform/web/pointer_input.hpp"

#include <cmath>
#include <map>

namespace platform::web::pointer {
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

void HandleMouse(const Event& e) {
    x = e.x;
    y = e.y;
    std::uint16_t now = DriverButtons(e.buttons);
    if (e.phase == Phase::Down) now |= DriverButton(e.button);
    if (e.phase == Phase::Cancel) now = 0;
    latched |= now & ~mouseButtons;
    mouseButtons = now;
}

void HandleTouch(const Event& e) {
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
                latched |= kRight;
            }
            break;
        case Phase::Move:
            if (fingers.count(e.id) == 0) break;
            fingers[e.id] = Finger{e.x, e.y};
            if (e.id != firstFinger) break;
            x = e.x;
            y = e.y;
            DecideByTime(e.timeMs);
            if (touch == Touch::Undecided && std::hypot(e.x - firstAt.x, e.y - firstAt.y) > kTouchMoveSlop) {
                BecomeLeft();
            }
            break;
        case Phase::Up:
        case Phase::Cancel:
            if (fingers.erase(e.id) == 0) break;
            if (e.id == firstFinger) {
                x = e.x;
                y = e.y;
                DecideByTime(e.timeMs);
                if (touch == Touch::Undecided && e.phase == Phase::Up) keptUntilRest |= kLeft;  // a tap
                if (touch != Touch::TwoFingers) touch = Touch::None;
            }
            if (fingers.empty()) touch = Touch::None;
            break;
    }
}

}  // namespace

void Handle(const Event& event) {
    if (event.touch) {
        HandleTouch(event);
    } else {
        HandleMouse(event);
    }
}

Report Read(double nowMs) {
    DecideByTime(nowMs);
    std::uint16_t level = mouseButtons;
    if (touch == Touch::Left) level |= kLeft;
    if (touch == Touch::TwoFingers) level |= kRight;
    bool atRest = reported && x == reportedX && y == reportedY;
    Report report{x, y, static_cast<std::uint16_t>(level | latched | keptUntilRest)};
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

std::optional<double> NextDecision() {
    if (touch != Touch::Undecided) return std::nullopt;
    return firstLanded + kSecondFingerMs;
}

void Reset() {
    x = y = 0;
    mouseButtons = latched = keptUntilRest = 0;
    reported = false;
    reportedX = reportedY = 0;
    touch = Touch::None;
    firstFinger = -1;
    firstLanded = 0;
    firstAt = Finger{0, 0};
    fingers.clear();
}

}  // namespace platform::web::pointer
