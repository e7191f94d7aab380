// The hook starts out empty-handed; the screen library installs its provider while the
// graphics mode is active.
#include "screen/pointer_hook.hpp"

namespace screen {

std::atomic<PointerProviderProc> PointerProvider{&NoPointerProvider};

void NoPointerProvider(PointerMoveProc&, PointerSelectShapeProc&, PointerHideProc&, PointerShowProc&) {}

}  // namespace screen
