// A mouse's buttons are its own; fingers go through a small state machine. A finger that
// lands starts undecided: a second finger soon after makes a pair, which is the right
// button when it lifts without having pinched (a pinch must press nothing, or it would
// end the drawing it magnifies), otherwise the finger is the left one once it has
// waited, moved or lifted. A tap's press
// is kept until a report shows the pointer at rest where the finger touched, since the
// program acts on a press only with the mouse at rest, and the pointer jumped there.
#include "platform/web/pointer_input.hpp"

#include <cmath>
#include <iterator>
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

std::optional<Pinch> TakePinch() {
    if (pinchSteps == 0) return std::nullopt;
    Pinch pinch{pinchSteps, pinchAt.x, pinchAt.y};
    pinchSteps = 0;
    return pinch;
}

Position Where() { return Position{x, y}; }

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
    pairDistance = stepDistance = 0;
    pinching = false;
    pinchSteps = 0;
    pinchAt = Finger{0, 0};
}

}  // namespace platform::web::pointer
