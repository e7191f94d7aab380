// The step and the frame copy as plain walks, one cell at a time with running indexes:
// the behaviour the fast paths must reproduce byte for byte. Tests and benchmarks
// call them directly; ForcePath(Path::Reference) routes the engine's own calls here.
#pragma once

namespace life {

void ReferenceStepGeneration();
void ReferenceShowRegion();

}  // namespace life
