// A whole-number enlargement alone would not fill the window, and one smooth scale of
// the small texture would blur, while nearest-pixel scaling by 1.2 makes every fifth row
// taller: hence the two steps.
#include "platform/window/renderer_picture.hpp"

#include <algorithm>

#include "platform/platform.hpp"

namespace platform::window::renderer_picture {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, for glGetString

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* screenTexture = nullptr;
SDL_Texture* enlarged = nullptr;  // the whole-factor enlargement, scaled smoothly
Size enlargedSize{0, 0};
bool targetsWork = false;
bool vsyncCapable = false;  // the renderer has a vsync that waits
bool vsyncTrusted = false;
int maxTextureWidth = 0;
int maxTextureHeight = 0;
std::string name;
std::string glRenderer;

void DestroyTextures() {
    if (enlarged) SDL_DestroyTexture(enlarged);
    if (screenTexture) SDL_DestroyTexture(screenTexture);
    enlarged = nullptr;
    screenTexture = nullptr;
    enlargedSize = Size{0, 0};
}

bool CreateScreenTexture() {
    screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
    if (!screenTexture) return false;
    SDL_SetTextureScaleMode(screenTexture, SDL_ScaleModeNearest);
    return true;
}

// Read from the context the renderer made current; through SDL, so nothing links GL.
std::string ReadGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The enlargement of the view's part of the screen for the current destination; without
// render targets (or if one cannot be made) the picture is scaled straight from the
// screen texture instead.
SDL_Texture* Enlargement(Rect destination, Rect source, magnifier::View view) {
    if (!targetsWork) return nullptr;
    Size factors = magnifier::PrescaleFactors(view, destination);
    if (maxTextureWidth > 0) factors.width = std::max(1, std::min(factors.width, maxTextureWidth / source.width));
    if (maxTextureHeight > 0) factors.height = std::max(1, std::min(factors.height, maxTextureHeight / source.height));
    Size size{source.width * factors.width, source.height * factors.height};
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

}  // namespace

bool Create(SDL_Window* target, bool allowVsync) {
    window = target;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;

    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    name = info.name ? info.name : "?";
    glRenderer = ReadGlRenderer();
    targetsWork = SDL_RenderTargetSupported(renderer);
    maxTextureWidth = info.max_texture_width;
    maxTextureHeight = info.max_texture_height;

    // A software renderer claims vsync and does not wait. Only the rest is trusted, and
    // the pacer still checks that presents really take a refresh.
    vsyncCapable = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    SetVsync(allowVsync);
    if (!CreateScreenTexture()) {
        Destroy();
        return false;
    }
    return true;
}

void Destroy() {
    DestroyTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    window = nullptr;
}

void SetVsync(bool allow) {
    if (!renderer) return;
    vsyncTrusted = allow && vsyncCapable;
    SDL_RenderSetVSync(renderer, vsyncTrusted ? 1 : 0);  // off, else SDL's own simulated wait adds to ours
}

std::string RendererName() { return name; }
std::string GlRenderer() { return glRenderer; }
bool VsyncTrusted() { return vsyncTrusted; }

void Draw(const std::uint8_t* screen, const PaletteTable& table, magnifier::View view) {
    void* pixels = nullptr;
    int pitch = 0;
    if (screenTexture && SDL_LockTexture(screenTexture, nullptr, &pixels, &pitch) == 0) {
        ExpandScreen(screen, table, pixels, pitch);
        SDL_UnlockTexture(screenTexture);
    }

    Rect destination = PictureRect(OutputSize());
    SDL_Rect where{destination.x, destination.y, destination.width, destination.height};
    Rect shown = magnifier::Source(view);
    SDL_Rect part{shown.x, shown.y, shown.width, shown.height};
    SDL_Texture* source = screenTexture;
    const SDL_Rect* sourcePart = &part;
    if (SDL_Texture* big = Enlargement(destination, shown, view)) {
        if (SDL_SetRenderTarget(renderer, big) == 0) {
            SDL_RenderCopy(renderer, screenTexture, &part, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            source = big;
            sourcePart = nullptr;
        }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, source, sourcePart, &where);
}

void DrawOverlay(const overlay::Bitmap& bitmap, Rect where) {
    if (!renderer || bitmap.pixels.empty()) return;
    // Made for each picture the message stands on: a few a second at most, and tiny.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             bitmap.width, bitmap.height);
    if (!texture) return;
    SDL_UpdateTexture(texture, nullptr, bitmap.pixels.data(), bitmap.width * 4);
    SDL_Rect to{where.x, where.y, where.width, where.height};
    SDL_RenderCopy(renderer, texture, nullptr, &to);
    SDL_DestroyTexture(texture);
}

void Present() { SDL_RenderPresent(renderer); }

void DeviceReset() {
    DestroyTextures();
    CreateScreenTexture();
    targetsWork = SDL_RenderTargetSupported(renderer);
}

Size OutputSize() {
    Size size{0, 0};
    if (renderer) SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
    return size;
}

}  // namespace platform::window::renderer_picture
