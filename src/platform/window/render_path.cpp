// Pure decisions; the device checks are the caller's.
#include "platform/window/render_path.hpp"

#include <algorithm>
#include <cctype>

#include "platform/platform.hpp"

namespace platform::window {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // Taking the byte as unsigned char matters: std::tolower is undefined for the negative values
    // a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Finds the word only where no letter or digit touches either end, trying each occurrence in turn:
// "swr" is found in "swr (avx2)" but not in "swrast", which therefore needs its own entry in the
// list below.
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

// Matching is exact and case-sensitive: "Soft" forces nothing and fills `problem`, so the device
// check decides, as for an empty value.
RenderPathChoice ParseRenderPath(std::string_view value) {
    if (value.empty()) return {};
    if (value == "soft") return {RenderPath::Software, ""};
    if (value == "hard") return {RenderPath::Hardware, ""};
    return {std::nullopt, "LIFE_RENDER_PATH is '" + Printable(value) + "', not soft or hard: ignored"};
}

RenderPath FirstRenderPath(const RenderPathChoice& choice, bool graphicsDevicePresent) {
    // A forced path wins even when no device node was found.
    if (choice.forced) return *choice.forced;
    return graphicsDevicePresent ? RenderPath::Hardware : RenderPath::Software;
}

bool IsSoftwareRasteriser(std::string_view rendererName, std::string_view glRenderer) {
    if (rendererName == "software") return true;
    // The names below are lower case and HasWord compares exactly. An empty string matches none,
    // giving false.
    std::string gl = Lower(glRenderer);
    // Mesa's llvmpipe, softpipe, swrast and OpenSWR; Windows' WARP behind GL on WSL.
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "swr", "software rasterizer", "basic render"}) {
        if (HasWord(gl, name)) return true;
    }
    return false;
}

}  // namespace platform::window
