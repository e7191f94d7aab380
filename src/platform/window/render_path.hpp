// How the picture reaches the window. With a graphics processor the renderer enlarges
// and scales it; with a software rasteriser that costs more than a core at 60 pictures
// a second, so the CPU scales it into the window's own surface instead, at a fraction.
// LIFE_RENDER_PATH=soft or hard forces either, so both can be tried on one machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::window {

enum class RenderPath { Hardware, Software };

struct RenderPathChoice {
    std::optional<RenderPath> forced;  // nothing: choose by the machine
    std::string problem;               // a value that is neither soft nor hard, said once
};

RenderPathChoice ParseRenderPath(std::string_view environmentValue);

// The path to start with when nothing is forced: without any graphics device node the
// renderer could only be a software rasteriser, so the cost of starting it is spared.
RenderPath FirstRenderPath(const RenderPathChoice& choice, bool graphicsDevicePresent);

// A renderer that draws on the CPU: SDL's own software renderer, or GL implemented in
// software (`glRenderer` is the GL_RENDERER string, empty when not a GL renderer).
bool IsSoftwareRasteriser(std::string_view rendererName, std::string_view glRenderer);

}  // namespace platform::window
