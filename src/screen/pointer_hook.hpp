// The pointer-provider hook: where a module that drives a pointer from relative motion
// fetches the procedures that do it. Outside the graphics mode it hands out nothing; in
// it, the screen library's provider: four procedures that move the pointer by motion
// units, select its shape, hide and show it, drawing through a shape table whose one
// shape is the crosshair.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace screen {

// --- The hook. ---

// Moves the pointer by (dx, dy) motion units and returns its pixel position.
using PointerMoveProc = void (*)(std::int16_t dx, std::int16_t dy, std::int16_t& x, std::int16_t& y);
using PointerSelectShapeProc = void (*)(std::uint16_t index);
using PointerHideProc = void (*)();
using PointerShowProc = void (*)();
// Stores the four procedures into the caller's variables, or leaves them as they were.
using PointerProviderProc = void (*)(PointerMoveProc& move, PointerSelectShapeProc& selectShape,
                                     PointerHideProc& hide, PointerShowProc& show);

// Code running asynchronously may read the hook at any moment, so a store must never be
// seen half done: the atomic makes each store indivisible by itself, and the writers
// also mask interrupts around it (platform::DisableInterrupts / EnableInterrupts).
extern std::atomic<PointerProviderProc> PointerProvider;
static_assert(std::atomic<PointerProviderProc>::is_always_lock_free,
              "a signal handler must be able to read the hook");

// What the hook holds from load on and outside the graphics mode: it hands out nothing.
void NoPointerProvider(PointerMoveProc& move, PointerSelectShapeProc& selectShape, PointerHideProc& hide,
                       PointerShowProc& show);

// --- The screen library's provider. ---

class PointerShape {
public:
    std::uint8_t Colour = 0;

    void Init(std::uint8_t colour) { Colour = colour; }
    virtual void Draw(std::int16_t x, std::int16_t y);  // the crosshair, in Colour
    virtual ~PointerShape() = default;
};

extern PointerShape CrosshairShape;  // Colour 15 after the start-up step
extern std::array<PointerShape*, 32> PointerShapes;

extern std::int16_t PointerShowCount;  // drawn only while above 0
extern std::int16_t PointerShapeCount;
extern std::uint16_t CurrentPointerShape;
extern std::int16_t PointerMaxX;
extern std::int16_t PointerMaxY;
extern std::int16_t MickeysPerPixelX;
extern std::int16_t MickeysPerPixelY;
extern PointerProviderProc SavedPointerProvider;  // the hook's value before it was installed
extern std::int16_t PointerAccX;  // position in motion units, 0 to PointerMaxX * MickeysPerPixelX
extern std::int16_t PointerAccY;

void PointerMove(std::int16_t dx, std::int16_t dy, std::int16_t& x, std::int16_t& y);
void PointerSelectShape(std::uint16_t index);  // takes effect from the next draw
void PointerHide();
void PointerShow();
void ScreenPointerProvider(PointerMoveProc& move, PointerSelectShapeProc& selectShape, PointerHideProc& hide,
                           PointerShowProc& show);

// The start-up step: the crosshair shape in colour 15 becomes entry 0 of the table.
void InitPointerShapes();
// After entering the graphics mode: pointer hidden at (160, 100), provider installed.
void InstallPointerProvider();
// After leaving it: the hook gets back the value it had before.
void RestorePointerProvider();

}  // namespace screen
