// The program's modules as at load, for tests that run parts of it in-process one after
// another: each module's own reset, and the machine told where the frame, the patterns and
// the requests go.
#pragma once

#include "life/engine.hpp"
#include "mouse/mouse.hpp"
#include "platform/machine.hpp"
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
    shell::ResetLoadState();
    platform::SetPatternReader(shell::OfferPattern);
    platform::SetRequestLine({shell::MakeRequest, shell::EntriesWaiting});
    platform::machine::SetFrame({shell::FrameAsRle, PresentGeneration,
                                 [] {
                                     const shell::FrameCount count = shell::CountFrame();
                                     return platform::machine::FrameCount{count.Generation, count.Population};
                                 },
                                 shell::PlacedPatternName});
}

}  // namespace testsupport
