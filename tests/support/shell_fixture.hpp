// Program state for the shell's commands: grids, frame, a clean screen and a script.
#pragma once

#include <gtest/gtest.h>

#include "life/engine.hpp"
#include "platform/script/machine.hpp"
#include "support/screen_fixture.hpp"
#include "support/screen_reader.hpp"
#include "support/script_builder.hpp"

class ShellTest : public ScreenTest {
protected:
    life::CellGrid a{}, b{};
    void SetUp() override {
        ScreenTest::SetUp();
        a.fill(0);
        b.fill(0);
        life::CurrentGrid = &a;
        life::NextGrid = &b;
        life::LifeRegion = {60, 260, 60, 140};
    }
    void TearDown() override { life::ResetLoadState(); }
    static void Script(const std::string& text) {
        auto error = platform::script::machine::LoadScript(text, "shell-test");
        ASSERT_FALSE(error) << *error;
    }
    // The mouse at screen pixel (column, row) for `polls` polls; driver x is twice the column.
    static std::string Mouse(int column, int row, int buttons, int polls) {
        return testsupport::Script().At(column, row, buttons, polls).Text();
    }
    static std::string Label(int length = 11) {
        return testsupport::ReadText(screen::ScreenBase, 230, 190, 15, length);
    }
    static std::uint8_t& Cell(life::CellGrid* g, int x, int y) { return (*g)[life::CellIndex(x, y)]; }
};
