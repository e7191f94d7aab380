// The pointer-provider hook: where a module that drives a pointer from relative motion
// fetches the procedures that do it. Outside the graphics mode it hands out nothing.
#pragma once

#include <atomic>
#include <cstdint>

namespace screen {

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

void NoPointerProvider(PointerMoveProc& move, PointerSelectShapeProc& selectShape, PointerHideProc& hide,
                       PointerShowProc& show);

}  // namespace screen
