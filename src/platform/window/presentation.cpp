// Window, renderer and textures. A picture is the 320 x 200 screen expanded through the
// palette into a streaming texture, enlarged by whole factors with sharp edges into a
// target texture, and scaled smoothly from there into the 4:3 rectangle: a whole-number
// enlargement alone would not fill the window, and one smooth scale of the small
// texture would blur, while nearest-pixel scaling by 1.2 makes every fifth row taller.
#include "platform/window/presentation.hpp"

#include <algorithm>
#include <string>
#include <thread>

#include "platform/platform.hpp"
#include "platform/video_memory.hpp"
#include "platform/change_detect.hpp"
#include "platform/window/frame_pacer.hpp"
#include "platform/window/palette_table.hpp"
#include "platform/window/statistics.hpp"
#include "platform/window/title_bar.hpp"

namespace platform::window::presentation {
namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* screenTexture = nullptr;
SDL_Texture* enlarged = nullptr;  // the whole-factor enlargement, scaled smoothly
Size enlargedSize{0, 0};
bool targetsWork = false;
int maxTextureWidth = 0;
int maxTextureHeight = 0;

[[noreturn]] void Fail(const char* what) {
    std::string message = std::string("life: ") + what + ": " + SDL_GetError();
    Close();
    WriteErrorLine(message);
    EndProgram(1);
}

void DestroyTextures() {
    if (enlarged) SDL_DestroyTexture(enlarged);
    if (screenTexture) SDL_DestroyTexture(screenTexture);
    enlarged = nullptr;
    screenTexture = nullptr;
    enlargedSize = Size{0, 0};
}

void CreateScreenTexture() {
    screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
    if (!screenTexture) Fail("cannot create the screen texture");
    SDL_SetTextureScaleMode(screenTexture, SDL_ScaleModeNearest);
}

// The enlargement for the current destination; without render targets (or if one cannot
// be made) the picture is scaled straight from the screen texture instead.
SDL_Texture* Enlargement(Rect destination) {
    if (!targetsWork) return nullptr;
    Size factors = PrescaleFactors(destination);
    if (maxTextureWidth > 0) factors.width = std::max(1, std::min(factors.width, maxTextureWidth / kScreenWidth));
    if (maxTextureHeight > 0) factors.height = std::max(1, std::min(factors.height, maxTextureHeight / kScreenHeight));
    Size size{kScreenWidth * factors.width, kScreenHeight * factors.height};
    if (enlarged && size.width == enlargedSize.width && size.height == enlargedSize.height) return enlarged;
    if (enlarged) SDL_DestroyTexture(enlarged);
    enlarged = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.width, size.height);
    enlargedSize = enlarged ? size : Size{0, 0};
    if (!enlarged) {
        targetsWork = false;
        return nullptr;
    }
    SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
    return enlarged;
}

void Draw() {
    PaletteTable table = BuildPaletteTable(video::Dac());
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(screenTexture, nullptr, &pixels, &pitch) == 0) {
        ExpandScreen(ScreenMemory(), table, pixels, pitch);
        SDL_UnlockTexture(screenTexture);
    }

    Rect destination = PictureRect(OutputSize());
    SDL_Rect where{destination.x, destination.y, destination.width, destination.height};
    SDL_Texture* source = screenTexture;
    if (SDL_Texture* big = Enlargement(destination)) {
        if (SDL_SetRenderTarget(renderer, big) == 0) {
            SDL_RenderCopy(renderer, screenTexture, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            source = big;
        }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, source, nullptr, &where);
}

void Show() {
    Draw();
    std::this_thread::sleep_until(pacing::PresentSlot(pacing::Clock::now()));
    SDL_RenderPresent(renderer);
    pacing::Presented(pacing::Clock::now());
    change::MarkShown(ScreenMemory(), video::Dac());
    stats::CountPicture();
}

double RefreshRate() {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void CreateRenderer() {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) Fail("cannot create a renderer for the window");

    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    targetsWork = SDL_RenderTargetSupported(renderer);
    maxTextureWidth = info.max_texture_width;
    maxTextureHeight = info.max_texture_height;

    // A software renderer claims vsync and does not wait; a display without a refresh
    // rate (a virtual one) has nothing to wait for. Only the rest is trusted, and the
    // pacer still checks that presents really take a refresh.
    double hz = RefreshRate();
    bool trusted = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE) && hz > 0;
    if (!trusted) SDL_RenderSetVSync(renderer, 0);  // else SDL's own simulated wait adds to ours
    pacing::Start(hz, trusted);
    stats::SetPacing(info.name ? info.name : "?", trusted, hz > 0 ? hz : 60.0);
}

}  // namespace

void Open() {
    if (window) return;
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    Size size = InitialWindowSize(Size{usable.w, usable.h});
    window = SDL_CreateWindow(std::string(title::kName).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) Fail("cannot open the window");
    SDL_SetWindowMinimumSize(window, kScreenWidth / 2, kScreenHeight * 6 / 10);
    title::Apply();
    CreateRenderer();
    CreateScreenTexture();
    SDL_StartTextInput();
    change::RequestRepaint();
    Show();
}

void Close() {
    DestroyTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
}

bool IsOpen() { return window != nullptr; }

bool ShowIfChanged() {
    if (!window || !change::PictureDue(ScreenMemory(), video::Dac())) return false;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
        // Nowhere to show it, and some drivers block presents to hidden windows: keep
        // the pace without presenting; the window is repainted when it comes back.
        std::this_thread::sleep_for(pacing::Period());
        return true;
    }
    Show();
    return true;
}

void HandleWindowEvent(const SDL_Event& event) {
    if (!window) return;
    if (event.type == SDL_RENDER_DEVICE_RESET) {
        // Every texture is gone with the device.
        DestroyTextures();
        CreateScreenTexture();
        targetsWork = SDL_RenderTargetSupported(renderer);
    }
    change::RequestRepaint();
}

void ToggleFullscreen() {
    if (!window) return;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    change::RequestRepaint();
}

SDL_Window* Window() { return window; }

Size WindowSize() {
    Size size{0, 0};
    if (window) SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

Size OutputSize() {
    Size size{0, 0};
    if (renderer) SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
    return size;
}

}  // namespace platform::window::presentation
