// The program's modules as at load, for tests that run parts of it in-process one after
// another: each module's own reset, and the scripted machine told where the cells are.
#pragma once

#include "life/engine.hpp"
#include "mouse/mouse.hpp"
#include "platform/machine.hpp"
#include "platform/script/machine.hpp"
#include "screen/screen.hpp"
#include "shell/shell.hpp"

namespace testsupport {

inline const std::uint8_t* PresentGeneration() {
    return life::CurrentGrid ? life::CurrentGrid->data() : nullptr;
}

inline void ResetProgramState() {
    screen::ResetLoadState();
    mouse::ResetLoadState();
    life::ResetLoadState();
    shell::ResetPatternState();
    platform::SetPatternReader(shell::OfferPattern);
    platform::machine::SetFrame({[](std::string_view name) { return shell::FrameAsRle(name); }, PresentGeneration});
}

}  // namespace testsupport
