// A clean screen for each test: the program as at load, the library started, memory
// cleared, the whole-screen clip.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.hpp"
#include "screen/screen.hpp"
#include "support/program_state.hpp"

// All 64,000 bytes of screen memory, for before-and-after comparisons.
inline std::vector<std::uint8_t> ScreenSnapshot() {
    return {screen::ScreenBase, screen::ScreenBase + platform::kScreenBytes};
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetProgramState();
        screen::ScreenInit();
        std::memset(screen::ScreenBase, 0, platform::kScreenBytes);
    }
    static std::uint8_t& Pixel(int x, int y) { return screen::ScreenBase[x + platform::kScreenWidth * y]; }
    static int CountPixels(std::uint8_t colour) {
        int n = 0;
        for (std::size_t i = 0; i < platform::kScreenBytes; ++i) n += screen::ScreenBase[i] == colour;
        return n;
    }
};
