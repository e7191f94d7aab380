// Opened patterns: checked when offered, kept until the menu is ready, then placed as
// "cadre" would leave a frame chosen for them; and the frame's cells written back out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace shell {

// Reads and checks a pattern file's bytes; keeps it (in place of one still waiting)
// unless refused. The platform's PatternReader.
platform::PatternAnswer OfferPattern(std::string_view name, std::string_view bytes);

// The menu's step after each pointer poll while it waits for a press: places the waiting
// pattern, if there is one, and leaves the clip and its save slot as after "cadre".
void PlaceWaitingPattern();

// "cadre" has chosen the frame: a pattern that fits in it goes there.
void NoteFrameChosen();

// The live cells of the frame, its border included, as RLE; `name` for its #N line.
std::string FrameAsRle(std::string_view name);

// No pattern waiting, no frame chosen: as at load, for in-process runs.
void ResetPatternState();

}  // namespace shell
