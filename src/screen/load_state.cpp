// The library's variables as the program finds them at load, before ScreenInit: what a
// test or an in-process run starts from, so none depends on the one before it.
#include "screen/band.hpp"
#include "screen/crosshair.hpp"
#include "screen/pointer_hook.hpp"
#include "screen/pointer_shapes.hpp"
#include "screen/surface.hpp"

namespace screen {

void ResetLoadState() {
    ClipRect = {0, 0, 0, 0};
    SavedClip = {0, 0, 0, 0};
    PointerLastX = PointerLastY = 0;
    PointerUnder = {};
    OuterArmColour = 0;
    BandSaveIndex = 0;
    BandLast = {0, 0, 0, 0};
    BandSave = {};
    PointerProvider = &NoPointerProvider;
    CrosshairShape.Colour = 0;
    PointerShapes = {};
    PointerShowCount = 0;
    PointerShapeCount = 1;
    CurrentPointerShape = 0;
    PointerMaxX = kMaxX;
    PointerMaxY = kMaxY;
    MickeysPerPixelX = MickeysPerPixelY = 4;
    SavedPointerProvider = nullptr;
    PointerAccX = PointerAccY = 0;
}

}  // namespace screen
