// The mouse driver's view of a page's pointers: position and buttons from pointer events,
// with a press kept until a report has shown it, as the window keeps one. A touch screen
// is a one-button mouse: a finger is the left button, and a two-finger tap is the right
// one, decided as they lift; two fingers whose distance changes by more than a slop
// pinch instead, which steps the magnifier and presses nothing. Pure: events and times
// come in as numbers, so it is tested without a browser.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::web::pointer {

enum class Phase { Down, Move, Up, Cancel };

struct Event {
    Phase phase;
    bool touch;            // pointerType "touch"; a mouse or a pen otherwise
    int id;                // pointerId
    double x, y;           // CSS pixels from the canvas's top left corner
    int button;            // PointerEvent.button: 0 left, 1 middle, 2 right, -1 none
    unsigned buttons;      // PointerEvent.buttons: bit 0 left, bit 1 right, bit 2 middle
    double timeMs;
};

struct Report {
    double x, y;            // CSS pixels, as given
    std::uint16_t buttons;  // the driver's mask: bit 0 left, bit 1 right, bit 2 middle
};

// A first finger waits this long for a second one before it counts as the left button
// (or until it moves, or lifts: a tap).
constexpr double kSecondFingerMs = 120;
constexpr double kTouchMoveSlop = 8;  // CSS pixels a finger may wander and still tap
// Two fingers' distance changed by more than this (CSS pixels) is a pinch, no tap; the
// first step comes then, each further one when the distance has grown by half again
// (or shrunk by a third) since the last.
constexpr double kPinchSlop = 24;
constexpr double kPinchStepRatio = 1.5;

void Handle(const Event& event);

// What the driver reports at `nowMs`; presses since the last report count as down.
Report Read(double nowMs);

// Whether the next report at `nowMs` will have the left button down, without making one:
// a run at a chosen speed ends its wait for the next generation on it.
bool LeftHeld(double nowMs);

// When a waiting finger becomes the left button on its own, if one is waiting.
std::optional<double> NextDecision();

// The magnifier's steps pinches made since the last call (positive: fingers apart, in)
// and the fingers' midpoint at the last step, in CSS pixels; nothing when none.
struct Pinch {
    int steps;
    double x, y;
};
std::optional<Pinch> TakePinch();

// Where the pointer is, as the next report will say (CSS pixels).
struct Position {
    double x, y;
};
Position Where();

void Reset();

}  // namespace platform::web::pointer
