// "lance": generations with the "etape" counter until a key or the left button.
#pragma once

namespace shell {

// Returns with the clip it was given, the button up and one waiting key code discarded.
void RunCommand();

}  // namespace shell
