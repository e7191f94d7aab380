// The opening title: "JEU DE LA VIE" turned into live cells and run until stopped.
#pragma once

namespace shell {

// Expects a black screen, the whole-screen clip and cleared grids; returns with the
// whole-screen clip again and the title frame as LifeRegion.
void TitleSequence();

}  // namespace shell
