// The page's own logic, with no browser in it, so that it is built natively and tested
// without one: what a browser key press is (the logical key the backends' table reads,
// and otherwise the codes it puts in the PC keyboard buffer), the mouse driver's view of
// the page's pointers, and a canvas point in the picture's own pixels. Events and times
// come in as numbers.
//
// Pointers: position and buttons from pointer events, with a press kept until a report
// has shown it, as the window keeps one. A touch screen is a one-button mouse: a finger
// is the left button, and a two-finger tap is the right one, decided as they lift; two
// fingers whose distance changes by more than a slop pinch instead, which steps the
// magnifier and presses nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/picture/actions.hpp"
#include "platform/picture/view.hpp"

namespace platform::web::page_logic {

// --- Keys. A key with a character gives that character's code as the user's layout
// types it (KeyboardEvent.key); a key without one gives 0 and then the PC scan code of
// the key's place on the keyboard (KeyboardEvent.code).

struct KeyPress {
    std::string_view key;   // KeyboardEvent.key: "a", "é", "Enter", "ArrowUp", "Dead"...
    std::string_view code;  // KeyboardEvent.code: "KeyQ", "Numpad8", "F12"...
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool meta = false;
};

// The key as the backends' table names keys: its place by `code`, its character by `key`.
picture::actions::LogicalKey LogicalKeyFor(const KeyPress& press);

// Whether the page does the table's action itself. It does all but the paste, which the
// browser's own paste event brings, and the end: nothing ends a page, so Ctrl+C is the
// program's code 3 there.
bool PageTakes(picture::actions::Action action);

struct KeyOutcome {
    // An action the page takes (never Action::None with codes).
    picture::actions::Action action = picture::actions::Action::None;
    // Otherwise the codes for the keyboard buffer, none when the key gives the program nothing.
    std::vector<std::uint8_t> codes;
    // Whether the browser's own action for the key is suppressed. Reload (F5), the
    // browser's fullscreen (F11), paste (Ctrl+V) and shortcuts with the system key stay
    // the browser's.
    bool suppressDefault = false;
};

KeyOutcome ForKey(const KeyPress& press);

// --- Pointers.

enum class Phase { Down, Move, Up, Cancel };

struct PointerEvent {
    Phase phase;
    bool touch;            // pointerType "touch"; a mouse or a pen otherwise
    int id;                // pointerId
    double x, y;           // CSS pixels from the canvas's top left corner
    int button;            // PointerEvent.button: 0 left, 1 middle, 2 right, -1 none
    unsigned buttons;      // PointerEvent.buttons: bit 0 left, bit 1 right, bit 2 middle
    double timeMs;
};

struct PointerReport {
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

void HandlePointer(const PointerEvent& event);

// What the driver reports at `nowMs`; presses since the last report count as down.
PointerReport ReadPointer(double nowMs);

// Whether the next report at `nowMs` will have the left button down, without making one:
// a run at a chosen speed ends its wait for the next generation on it.
bool LeftHeld(double nowMs);

// When a waiting finger becomes the left button on its own, if one is waiting.
std::optional<double> NextFingerDecision();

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
Position PointerAt();

void ResetPointers();

// --- The canvas.

// The canvas's size on the page, in CSS pixels (not always whole ones).
struct CssSize {
    double width;
    double height;
};

// The canvas's backing store for that size: a pixel for every device pixel.
picture::view::Size DevicePixels(CssSize page, double devicePixelRatio);

// A point in CSS pixels from the canvas's corner as the centre of the canvas pixel under
// it, in the canvas's own pixels: the window's output point, with the window and its
// output the same size. (0, 0) while the canvas has no size.
picture::view::Point CanvasPoint(double cssX, double cssY, CssSize page, picture::view::Size pixels);

}  // namespace platform::web::page_logic
