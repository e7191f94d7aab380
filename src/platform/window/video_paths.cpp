// The two paths behind one set of calls. On the hardware path a whole-number enlargement
// alone would not fill the window, and one smooth scale of the small texture would blur,
// while nearest-pixel scaling by 1.2 makes every fifth row taller: hence the two steps.
// On the software path SDL would put even a window surface on a GPU texture unless told
// not to, and through a software rasteriser that costs what the path saves; the surface
// is asked for at every picture, since a resized window gets a new one. Most destination
// pixels lie inside one enlarged source pixel and copy its colour; only those on a source
// pixel's edge blend two. Rows are scaled across once per source row and then copied, or
// blended in pairs, down the destination.
#include "platform/window/video_paths.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/platform.hpp"
#include "platform/text.hpp"

namespace platform::window::video_paths {
namespace {

using picture::view::Rect;
using picture::view::Size;
using picture::view::View;
namespace view = picture::view;

RenderPath active = RenderPath::Hardware;

// --- The hardware path.

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, for glGetString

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

void DestroyRenderer() {
    DestroyTextures();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
}

// Read from the context the renderer made current; through SDL, so nothing links GL.
std::string ReadGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool CreateRenderer(SDL_Window* window, bool allowVsync) {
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
    // the pacing still checks that presents really take a refresh.
    vsyncCapable = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    SetVsync(allowVsync);
    if (!CreateScreenTexture()) {
        DestroyRenderer();
        return false;
    }
    return true;
}

Size RendererOutputSize() {
    Size size{0, 0};
    if (renderer) SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
    return size;
}

// The enlargement of the view's part of the screen for the current destination; without
// render targets (or if one cannot be made) the picture is scaled straight from the
// screen texture instead.
SDL_Texture* Enlargement(Rect destination, Rect source, View shown) {
    if (!targetsWork) return nullptr;
    Size factors = view::PrescaleFactors(shown, destination);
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

void RendererDraw(const std::uint8_t* screen, const picture::screen::Palette& palette, View shownView) {
    void* pixels = nullptr;
    int pitch = 0;
    if (screenTexture && SDL_LockTexture(screenTexture, nullptr, &pixels, &pitch) == 0) {
        picture::screen::Expand(screen, palette, pixels, pitch);
        SDL_UnlockTexture(screenTexture);
    }

    Rect destination = view::PictureRect(RendererOutputSize());
    SDL_Rect where{destination.x, destination.y, destination.width, destination.height};
    Rect shown = view::Source(shownView);
    SDL_Rect part{shown.x, shown.y, shown.width, shown.height};
    SDL_Texture* source = screenTexture;
    const SDL_Rect* sourcePart = &part;
    if (SDL_Texture* big = Enlargement(destination, shown, shownView)) {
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

void RendererOverlay(const picture::messages::Bitmap& bitmap, Rect where) {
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

// --- The software path.

SDL_Window* surfaceWindow = nullptr;
// The taps for the destination and view they were made for.
Rect tapsFor{0, 0, 0, 0};
View tapsView = view::Whole();
std::vector<Tap> columns;
std::vector<Tap> rows;
// Where the surface's format is not 32-bit RGB, the picture is made here and converted.
std::vector<std::uint32_t> converted;

bool CreateSurface(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) return false;
    surfaceWindow = window;
    tapsFor = Rect{0, 0, 0, 0};
    return true;
}

bool Direct(const SDL_Surface* surface) {
    Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The taps of the view's part of the screen, indexed into the whole screen.
void UpdateTaps(Rect destination, View shown) {
    if (destination.width == tapsFor.width && destination.height == tapsFor.height && shown == tapsView) {
        tapsFor = destination;
        return;
    }
    Size factors = view::PrescaleFactors(shown, destination);
    Rect source = view::Source(shown);
    columns = AxisTaps(source.width, factors.width, destination.width);
    rows = AxisTaps(source.height, factors.height, destination.height);
    for (Tap& tap : columns) tap.index += source.x;
    for (Tap& tap : rows) tap.index += source.y;
    tapsFor = destination;
    tapsView = shown;
}

// Black around the picture: the bars above, below, left and right of it.
void FillBars(SDL_Surface* surface, Rect picture) {
    Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    SDL_Rect bars[] = {
        {0, 0, surface->w, picture.y},
        {0, picture.y + picture.height, surface->w, surface->h - picture.y - picture.height},
        {0, picture.y, picture.x, picture.height},
        {picture.x + picture.width, picture.y, surface->w - picture.x - picture.width, picture.height},
    };
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
}

void SurfaceDraw(const std::uint8_t* screen, const picture::screen::Palette& palette, View shown) {
    SDL_Surface* surface = surfaceWindow ? SDL_GetWindowSurface(surfaceWindow) : nullptr;
    if (!surface) return;
    Rect picture = view::PictureRect(Size{surface->w, surface->h});
    if (picture.width <= 0 || picture.height <= 0) return;
    UpdateTaps(picture, shown);

    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    FillBars(surface, picture);
    if (Direct(surface)) {
        auto* origin = static_cast<std::uint8_t*>(surface->pixels) + picture.y * surface->pitch + picture.x * 4;
        ScaleScreen(screen, palette, columns, rows, origin, surface->pitch);
    } else {
        converted.resize(static_cast<std::size_t>(picture.width) * picture.height);
        ScaleScreen(screen, palette, columns, rows, converted.data(), picture.width * 4);
        auto* origin = static_cast<std::uint8_t*>(surface->pixels) + picture.y * surface->pitch +
                       picture.x * surface->format->BytesPerPixel;
        SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_ARGB8888, converted.data(), picture.width * 4,
                          surface->format->format, origin, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SurfaceOverlay(const picture::messages::Bitmap& bitmap, Rect where) {
    SDL_Surface* surface = surfaceWindow ? SDL_GetWindowSurface(surfaceWindow) : nullptr;
    if (!surface || bitmap.pixels.empty()) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(bitmap.pixels.data()),
                                                             bitmap.width, bitmap.height, 32, bitmap.width * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect to{where.x, where.y, where.width, where.height};
    SDL_BlitSurface(source, nullptr, surface, &to);
    SDL_FreeSurface(source);
}

Size SurfaceOutputSize() {
    Size size{0, 0};
    if (surfaceWindow) SDL_GetWindowSizeInPixels(surfaceWindow, &size.width, &size.height);
    return size;
}

// --- The CPU's scaling.

// Scaled source rows, two at a time: the one a destination row starts in and the next.
std::vector<std::uint32_t> scaled[2];
int scaledIndex[2] = {-1, -1};

// Blends two ARGB pixels, red and blue in one multiply, green in another.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t w = static_cast<std::uint32_t>(weight);
    std::uint32_t keep = 256 - w;
    std::uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    std::uint32_t green = (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

void ScaleRow(const std::uint8_t* source, const picture::screen::Palette& palette, const std::vector<Tap>& across,
              std::uint32_t* out) {
    for (std::size_t x = 0; x < across.size(); ++x) {
        const Tap& tap = across[x];
        std::uint32_t left = palette[source[tap.index]];
        out[x] = tap.weight == 0 ? left : Blend(left, palette[source[tap.index + 1]], tap.weight);
    }
}

// --- The choice.

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool HasWord(std::string_view text, std::string_view word) {
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        bool startsWord = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
        std::size_t end = at + word.size();
        bool endsWord = end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]));
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace

bool Start(RenderPath path, SDL_Window* window, bool allowVsync) {
    bool started = path == RenderPath::Hardware ? CreateRenderer(window, allowVsync) : CreateSurface(window);
    if (started) active = path;
    return started;
}

void Stop() {
    DestroyRenderer();
    surfaceWindow = nullptr;  // the surface goes with the window
}

RenderPath Active() { return active; }

void SetVsync(bool allow) {
    if (!renderer) return;
    vsyncTrusted = allow && vsyncCapable;
    SDL_RenderSetVSync(renderer, vsyncTrusted ? 1 : 0);  // off, else SDL's own simulated wait adds to ours
}

std::string RendererName() { return name; }
std::string GlRenderer() { return glRenderer; }
bool VsyncTrusted() { return vsyncTrusted; }

void Draw(const std::uint8_t* screen, const picture::screen::Palette& palette, View shown) {
    if (active == RenderPath::Hardware) {
        RendererDraw(screen, palette, shown);
    } else {
        SurfaceDraw(screen, palette, shown);
    }
}

void DrawOverlay(const picture::messages::Bitmap& bitmap, Rect where) {
    if (active == RenderPath::Hardware) {
        RendererOverlay(bitmap, where);
    } else {
        SurfaceOverlay(bitmap, where);
    }
}

void Present() {
    if (active == RenderPath::Hardware) {
        SDL_RenderPresent(renderer);
    } else if (surfaceWindow) {
        SDL_UpdateWindowSurface(surfaceWindow);
    }
}

void DeviceReset() {
    if (active != RenderPath::Hardware) return;
    DestroyTextures();
    CreateScreenTexture();
    targetsWork = SDL_RenderTargetSupported(renderer);
}

Size OutputSize() { return active == RenderPath::Hardware ? RendererOutputSize() : SurfaceOutputSize(); }

// --- The choice.

RenderPathChoice ParseRenderPath(std::string_view value) {
    if (value.empty()) return {};
    if (value == "soft") return {RenderPath::Software, ""};
    if (value == "hard") return {RenderPath::Hardware, ""};
    return {std::nullopt, "LIFE_RENDER_PATH is '" + Printable(value) + "', not soft or hard: ignored"};
}

RenderPath FirstRenderPath(const RenderPathChoice& choice, bool graphicsDevicePresent) {
    if (choice.forced) return *choice.forced;
    return graphicsDevicePresent ? RenderPath::Hardware : RenderPath::Software;
}

bool IsSoftwareRasteriser(std::string_view rendererName, std::string_view glRendererName) {
    if (rendererName == "software") return true;
    std::string gl = Lower(glRendererName);
    // Mesa's llvmpipe, softpipe, swrast and OpenSWR; Windows' WARP behind GL on WSL.
    for (std::string_view known : {"llvmpipe", "softpipe", "swrast", "swr", "software rasterizer", "basic render"}) {
        if (HasWord(gl, known)) return true;
    }
    return false;
}

// --- The CPU's scaling.

std::vector<Tap> AxisTaps(int sourceSize, int factor, int destinationSize) {
    std::vector<Tap> taps;
    if (sourceSize <= 0 || factor <= 0 || destinationSize <= 0) return taps;
    taps.reserve(static_cast<std::size_t>(destinationSize));
    const int enlargedSize = sourceSize * factor;
    for (int d = 0; d < destinationSize; ++d) {
        // Where the destination pixel's centre falls among the enlarged pixels' centres.
        double position = (d + 0.5) * enlargedSize / destinationSize - 0.5;
        int first = static_cast<int>(std::floor(position));
        double fraction = position - first;
        if (first < 0) {
            first = 0;
            fraction = 0;
        }
        if (first >= enlargedSize - 1) {
            first = enlargedSize - 1;
            fraction = 0;
        }
        int index = first / factor;
        bool acrossEdge = (first + 1) / factor != index;  // the next enlarged pixel is the next source pixel
        int weight = acrossEdge ? static_cast<int>(std::lround(fraction * 256)) : 0;
        if (weight >= 256) {
            ++index;
            weight = 0;
        }
        taps.push_back(Tap{index, weight});
    }
    return taps;
}

void ScaleScreen(const std::uint8_t* screen, const picture::screen::Palette& palette, const std::vector<Tap>& across,
                 const std::vector<Tap>& down, void* pixels, int pitchBytes) {
    if (across.empty()) return;
    for (auto& row : scaled) row.resize(across.size());
    scaledIndex[0] = scaledIndex[1] = -1;
    auto scaledRow = [&](int index) -> const std::uint32_t* {
        for (int k = 0; k < 2; ++k) {
            if (scaledIndex[k] == index) return scaled[k].data();
        }
        // Rows only move down, so the lower-numbered one is no longer needed.
        int k = scaledIndex[0] < scaledIndex[1] ? 0 : 1;
        ScaleRow(screen + index * kScreenWidth, palette, across, scaled[k].data());
        scaledIndex[k] = index;
        return scaled[k].data();
    };

    const std::size_t rowBytes = across.size() * sizeof(std::uint32_t);
    auto* outRow = static_cast<std::uint8_t*>(pixels);
    for (const Tap& tap : down) {
        auto* out = reinterpret_cast<std::uint32_t*>(outRow);
        const std::uint32_t* top = scaledRow(tap.index);
        if (tap.weight == 0) {
            std::memcpy(out, top, rowBytes);
        } else {
            const std::uint32_t* bottom = scaledRow(tap.index + 1);  // keeps `top`: rows only move down
            for (std::size_t x = 0; x < across.size(); ++x) out[x] = Blend(top[x], bottom[x], tap.weight);
        }
        outRow += pitchBytes;
    }
}

}  // namespace platform::window::video_paths
