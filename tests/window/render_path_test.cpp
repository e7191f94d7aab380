// Which way the picture goes: the forcing variable, the first guess, and what counts as
// a renderer that draws on the CPU.
#include "platform/window/render_path.hpp"

#include <gtest/gtest.h>

namespace platform::window {
namespace {

TEST(RenderPath, TheVariableForcesSoftOrHardAndAnythingElseIsSaidAndIgnored) {
    struct Case {
        const char* value;
        // Empty both for an unset-like "" and for a rejected word, so only `problem` tells those
        // two cases apart.
        std::optional<RenderPath> forced;
        bool problem;
        const char* shown = nullptr;  // how the message quotes the value, when not as it is
    };
    const Case cases[] = {
        {"", std::nullopt, false},
        {"soft", RenderPath::Software, false},
        {"hard", RenderPath::Hardware, false},
        {"SOFT", std::nullopt, true},
        {"software", std::nullopt, true},
        {" hard", std::nullopt, true},
        {"1", std::nullopt, true},
        {"\x1b]0;owned\x07", std::nullopt, true, "'\\x1b]0;owned\\x07'"},
        {"so\xe2\x80\xae" "ft\\", std::nullopt, true, "'so\\u202eft\\\\'"},
    };
    for (const Case& c : cases) {
        RenderPathChoice choice = ParseRenderPath(c.value);
        EXPECT_EQ(choice.forced, c.forced) << "'" << c.value << "'";
        EXPECT_EQ(!choice.problem.empty(), c.problem) << "'" << c.value << "'";
        if (c.problem) {
            // `shown` already carries its own quotes; without it the raw value is wrapped here, so
            // SOFT is looked for as 'SOFT'.
            std::string shown = c.shown ? c.shown : "'" + std::string(c.value) + "'";
            // A substring search leaves the rest of the wording free to change, but not the
            // quoting or escaping.
            EXPECT_NE(choice.problem.find(shown), std::string::npos) << choice.problem;
        }
    }
}

TEST(RenderPath, FirstPathIsTheForcedOneElseHardwareOnlyWithAGraphicsDevice) {
    // With `forced` empty, the second argument decides; in the four forced checks below it must
    // make no difference, so hard stays Hardware even with no device.
    const RenderPathChoice automatic{};
    const RenderPathChoice soft{RenderPath::Software, ""};
    const RenderPathChoice hard{RenderPath::Hardware, ""};
    EXPECT_EQ(FirstRenderPath(automatic, true), RenderPath::Hardware);
    EXPECT_EQ(FirstRenderPath(automatic, false), RenderPath::Software);
    EXPECT_EQ(FirstRenderPath(soft, true), RenderPath::Software);
    EXPECT_EQ(FirstRenderPath(soft, false), RenderPath::Software);
    EXPECT_EQ(FirstRenderPath(hard, true), RenderPath::Hardware);
    EXPECT_EQ(FirstRenderPath(hard, false), RenderPath::Hardware);
}

TEST(RenderPath, SoftwareRasterisersAreKnownByTheirNames) {
    struct Case {
        const char* renderer;
        const char* gl;
        bool software;
    };
    // Near misses limit how loosely names may match: the AMD row contains LLVM, and D3D12 appears
    // with both answers. SWR counts, SWRenderer does not. An empty second name is software only
    // when the first is "software".
    const Case cases[] = {
        {"software", "", true},
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengles2", "llvmpipe (LLVM 15.0.6, 128 bits)", true},
        {"opengl", "softpipe", true},
        {"opengl", "Gallium 0.4 on softpipe", true},
        {"opengl", "Gallium 0.4 on SWR (LLVM 6.0, 256 bits)", true},
        {"opengl", "Software Rasterizer", true},
        {"opengl", "Mesa DRI swrast", true},
        {"opengl", "D3D12 (Microsoft Basic Render Driver)", true},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl", "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"opengl", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"opengl", "D3D12 (NVIDIA GeForce RTX 3080)", false},
        {"opengl", "virgl (ANGLE (Intel, Mesa Intel(R) Xe Graphics))", false},
        {"opengl", "SWRenderer 2", false},  // a name that only starts like one
        {"opengl", "", false},
        {"vulkan", "", false},
    };
    for (const Case& c : cases) {
        // Both names are printed because most rows share "opengl".
        EXPECT_EQ(IsSoftwareRasteriser(c.renderer, c.gl), c.software) << c.renderer << " / " << c.gl;
    }
}

}  // namespace
}  // namespace platform::window
