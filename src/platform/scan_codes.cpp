// One scan code per key, in the enumeration's order; the keypad's 5 is the PC's
// "centre" key, which only the keypad has.
#include "platform/scan_codes.hpp"

#include <array>

namespace platform {
namespace {

constexpr std::array<std::uint8_t, 24> kScanCodes = {
    59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134,  // F1-F12
    71, 72, 73, 75, 76, 77, 79, 80, 81, 82, 83,        // Home to Delete
    15,                                                // Shift+Tab
};
static_assert(kScanCodes.size() == static_cast<std::size_t>(PcKey::ShiftTab) + 1);

}  // namespace

std::uint8_t ScanCode(PcKey key) { return kScanCodes[static_cast<std::size_t>(key)]; }

}  // namespace platform
