// The PC's scan codes for keys that type no character: such a key puts 0 and then its
// scan code in the keyboard buffer. Backends name the key; the code is the same on all.
#pragma once

#include <cstdint>

namespace platform {

enum class PcKey : std::uint8_t {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PageUp, Left, Centre, Right, End, Down, PageDown, Insert, Delete,
    ShiftTab,
};

std::uint8_t ScanCode(PcKey key);

}  // namespace platform
