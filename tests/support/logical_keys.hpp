// Logical keys written as a user reads them, for the tests of the key table and of each
// backend's translation into it: the place, what the layout types there, the modifiers.
#pragma once

#include "platform/picture/actions.hpp"

namespace testsupport {

// Modifiers as letters: c Ctrl, a Alt, s Shift, g AltGr, m the system key (Super).
inline platform::picture::actions::LogicalKey Key(platform::picture::actions::Place place, char32_t character,
                                                  const char* modifiers = "") {
    platform::picture::actions::LogicalKey key{place, character};
    for (const char* m = modifiers; *m; ++m) {
        switch (*m) {
            case 'c': key.ctrl = true; break;
            case 'a': key.alt = true; break;
            case 's': key.shift = true; break;
            case 'g': key.altGr = true; break;
            case 'm': key.meta = true; break;
        }
    }
    return key;
}

}  // namespace testsupport
