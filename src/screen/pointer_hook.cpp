// The hook starts out empty-handed; the screen library installs its provider while the
// graphics mode is active. The provider's pointer keeps its position in motion units, so
// motion smaller than a pixel adds up; it draws through the one crosshair the rest of
// the program uses.
#include "screen/pointer_hook.hpp"

#include <algorithm>

#include "platform/platform.hpp"
#include "screen/screen.hpp"

namespace screen {

std::atomic<PointerProviderProc> PointerProvider{&NoPointerProvider};

void NoPointerProvider(PointerMoveProc&, PointerSelectShapeProc&, PointerHideProc&, PointerShowProc&) {}

PointerShape CrosshairShape;
std::array<PointerShape*, 32> PointerShapes = {};

std::int16_t PointerShowCount = 0;
std::int16_t PointerShapeCount = 1;
std::uint16_t CurrentPointerShape = 0;
std::int16_t PointerMaxX = kMaxX;
std::int16_t PointerMaxY = kMaxY;
std::int16_t MickeysPerPixelX = 4;
std::int16_t MickeysPerPixelY = 4;
PointerProviderProc SavedPointerProvider = nullptr;
std::int16_t PointerAccX = 0;
std::int16_t PointerAccY = 0;

void PointerShape::Draw(std::int16_t x, std::int16_t y) { DrawPointer(x, y, Colour); }

namespace {

void DrawCurrentShape(std::int16_t x, std::int16_t y) {
    if (PointerShape* shape = PointerShapes[CurrentPointerShape]) shape->Draw(x, y);
}

// Summed in full width and clamped before the store, so a large motion stops at the edge
// instead of wrapping round; nothing beyond the edge is stored up.
std::int16_t Accumulate(std::int16_t acc, std::int16_t delta, std::int16_t maxPixel, std::int16_t perPixel) {
    return static_cast<std::int16_t>(std::clamp(acc + delta, 0, maxPixel * perPixel));
}

std::int16_t PixelOf(std::int16_t acc, std::int16_t perPixel, std::int16_t maxPixel) {
    return static_cast<std::int16_t>(std::clamp(acc / perPixel, 0, static_cast<int>(maxPixel)));
}

void StoreHook(PointerProviderProc provider) {
    platform::DisableInterrupts();
    PointerProvider.store(provider);
    platform::EnableInterrupts();
}

}  // namespace

void PointerMove(std::int16_t dx, std::int16_t dy, std::int16_t& x, std::int16_t& y) {
    PointerAccX = Accumulate(PointerAccX, dx, PointerMaxX, MickeysPerPixelX);
    PointerAccY = Accumulate(PointerAccY, dy, PointerMaxY, MickeysPerPixelY);
    x = PixelOf(PointerAccX, MickeysPerPixelX, PointerMaxX);
    y = PixelOf(PointerAccY, MickeysPerPixelY, PointerMaxY);
    if (PointerShowCount > 0) DrawCurrentShape(x, y);
}

void PointerSelectShape(std::uint16_t index) {
    if (index < PointerShapeCount) CurrentPointerShape = index;
}

void PointerHide() {
    --PointerShowCount;
    // Far enough off the screen that the crosshair only puts back what it covered.
    if (PointerShowCount <= 0) DrawCurrentShape(-100, -100);
}

void PointerShow() {
    ++PointerShowCount;
    if (PointerShowCount > 0) {
        DrawCurrentShape(static_cast<std::int16_t>(PointerAccX / MickeysPerPixelX),
                         static_cast<std::int16_t>(PointerAccY / MickeysPerPixelY));
    }
}

void ScreenPointerProvider(PointerMoveProc& move, PointerSelectShapeProc& selectShape, PointerHideProc& hide,
                           PointerShowProc& show) {
    move = &PointerMove;
    selectShape = &PointerSelectShape;
    hide = &PointerHide;
    show = &PointerShow;
}

void InitPointerShapes() {
    CrosshairShape.Init(15);
    PointerShapes[0] = &CrosshairShape;
}

void InstallPointerProvider() {
    PointerAccX = static_cast<std::int16_t>(160 * MickeysPerPixelX);
    PointerAccY = static_cast<std::int16_t>(100 * MickeysPerPixelY);
    PointerShowCount = 0;
    // Entering twice saves our own provider, and leaving then keeps it installed.
    SavedPointerProvider = PointerProvider.load();
    StoreHook(&ScreenPointerProvider);
}

void RestorePointerProvider() {
    // Leaving without having entered finds nothing saved; the hook must never hold null.
    StoreHook(SavedPointerProvider != nullptr ? SavedPointerProvider : &NoPointerProvider);
}

}  // namespace screen
