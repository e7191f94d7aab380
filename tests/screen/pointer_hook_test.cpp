// The pointer hook as a caller sees it: what it hands out in and out of the graphics
// mode, and what the handed-out procedures do on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.hpp"
#include "screen/pointer_hook.hpp"
#include "screen/screen.hpp"
#include "support/screen_fixture.hpp"

namespace {

using namespace screen;

// A cleared screen with the crosshair at (x, y) and nothing else.
std::vector<std::uint8_t> CrosshairAt(int x, int y) {
    std::vector<std::uint8_t> screen(platform::kScreenBytes, 0);
    struct Point {
        int dx, dy;
        std::uint8_t colour;
    };
    for (Point p : {Point{0, 0, 15}, Point{2, 0, 15}, Point{-2, 0, 15}, Point{0, 2, 15}, Point{0, -2, 15},
                    Point{3, 0, 255}, Point{-3, 0, 255}, Point{0, 3, 255}, Point{0, -3, 255}}) {
        const int px = x + p.dx, py = y + p.dy;
        // Testing x and y apart matters: an index alone would let x 321 on row 5 pass as x 1 on
        // row 6.
        if (px >= 0 && px < 320 && py >= 0 && py < 200) screen[px + 320 * py] = p.colour;
    }
    return screen;
}

const std::vector<std::uint8_t> kBlank(platform::kScreenBytes, 0);

// Stand-ins a caller might hold before asking the hook.
void OtherMove(std::int16_t, std::int16_t, std::int16_t&, std::int16_t&) {}
void OtherSelect(std::uint16_t) {}
void OtherHide() {}
void OtherShow() {}
void OtherProvider(PointerMoveProc&, PointerSelectShapeProc&, PointerHideProc&, PointerShowProc&) {}

struct Procedures {
    PointerMoveProc move = &OtherMove;
    PointerSelectShapeProc select = &OtherSelect;
    PointerHideProc hide = &OtherHide;
    PointerShowProc show = &OtherShow;

    // The provider is read anew at each fetch, so the outcome depends on which one is installed at
    // that moment. It gets all four members by reference and may leave them as they are.
    void Fetch() { PointerProvider.load()(move, select, hide, show); }
    // One replaced procedure is enough to make this false.
    bool Untouched() const {
        return move == &OtherMove && select == &OtherSelect && hide == &OtherHide && show == &OtherShow;
    }
};

class PointerHook : public ::testing::Test {
protected:
    void SetUp() override {
        // The library's state as at load, then its start-up, on a cleared screen.
        ResetLoadState();
        ScreenInit();
        std::memset(ScreenBase, 0, platform::kScreenBytes);
    }

    // Enters the graphics mode and fetches the procedures through the hook.
    Procedures Enter() {
        EnterGraphics();
        Procedures p;
        p.Fetch();
        return p;
    }

    struct Position {
        std::int16_t x, y;
        bool operator==(const Position&) const = default;
    };
    // Takes plain ints so that tables can be written without casts; values must fit 16 bits. The
    // position starts at (-1, -1), which is off the screen, so a move that failed to report one
    // would show.
    static Position Move(const Procedures& p, int dx, int dy) {
        Position at{-1, -1};
        p.move(static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy), at.x, at.y);
        return at;
    }
};

TEST_F(PointerHook, OutsideGraphicsTheCallersProceduresStay) {
    Procedures p;
    p.Fetch();
    EXPECT_TRUE(p.Untouched());

    Enter();
    LeaveGraphics();
    p.Fetch();
    EXPECT_TRUE(p.Untouched());
}

TEST_F(PointerHook, FirstShowDrawsTheCrosshairAtTheCentre) {
    Procedures p = Enter();
    EXPECT_EQ(ScreenSnapshot(), kBlank);  // starts hidden
    p.show();
    EXPECT_EQ(ScreenSnapshot(), CrosshairAt(160, 100));
}

TEST_F(PointerHook, MotionUnitsAddUpAndStopAtTheEdges) {
    Procedures p = Enter();
    p.show();
    struct Step {
        int dx, dy;
        Position expected;
    };
    // Four units make one pixel, and the remainder is kept: from 160, steps of 4, 3 and 1 add up
    // to 4, 7 and 8 units, giving 161, 161 and 162. Units pushed past an edge are dropped, so -4
    // right after the 2000 step already moves back to 318. Before the last step x holds 3 units; 3
    // + 32767 does not fit 16 bits, and a wrapped sum would end at the left edge instead of 319.
    const Step steps[] = {
        {4, 0, {161, 100}},   {3, 0, {161, 100}},      {1, 0, {162, 100}},      {0, 7, {162, 101}},
        {2000, 2000, {319, 199}}, {-4, 0, {318, 199}}, {-2000, -2000, {0, 0}}, {3, 4, {0, 1}},
        {32767, -32768, {319, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "move " << s.dx << "," << s.dy);
        const auto previous = ScreenSnapshot();
        const Position at = Move(p, s.dx, s.dy);
        EXPECT_EQ(at, s.expected);
        EXPECT_EQ(ScreenSnapshot(), CrosshairAt(at.x, at.y));
        // Matches the second step alone, since {3, 4} also moves down a pixel.
        if (s.dx == 3 && s.dy == 0) {
            EXPECT_EQ(ScreenSnapshot(), previous);  // under one pixel: nothing redrawn
        }
    }
}

TEST_F(PointerHook, HiddenPointerMovesWithoutDrawing) {
    Procedures p = Enter();
    // 40 / 4 is 10 pixels right and -8 / 4 is 2 pixels up, counted from the centre although
    // nothing is shown.
    EXPECT_EQ(Move(p, 40, -8), (Position{170, 98}));
    EXPECT_EQ(ScreenSnapshot(), kBlank);

    p.show();
    EXPECT_EQ(ScreenSnapshot(), CrosshairAt(170, 98));
    p.hide();
    EXPECT_EQ(ScreenSnapshot(), kBlank);
    p.hide();
    EXPECT_EQ(Move(p, -40, 8), (Position{160, 100}));
    EXPECT_EQ(ScreenSnapshot(), kBlank);
}

TEST_F(PointerHook, EveryHideNeedsItsShow) {
    Procedures p = Enter();
    p.show();
    p.hide();
    // The show count starts at 0 and runs 1, 0, -1, 0 over these four calls. The crosshair is
    // visible only while the count is above zero, so the show after two hides is not enough.
    p.hide();
    p.show();
    EXPECT_EQ(PointerShowCount, 0);
    EXPECT_EQ(ScreenSnapshot(), kBlank);
    p.show();
    EXPECT_EQ(ScreenSnapshot(), CrosshairAt(160, 100));
    p.show();  // again at the same place: nothing changes
    EXPECT_EQ(ScreenSnapshot(), CrosshairAt(160, 100));
    // The two shows brought the count to 2, so this hide leaves 1 and the crosshair stays; the
    // next one reaches 0 and removes it.
    p.hide();
    EXPECT_EQ(ScreenSnapshot(), CrosshairAt(160, 100));
    p.hide();
    EXPECT_EQ(ScreenSnapshot(), kBlank);
}

TEST_F(PointerHook, OnlyTheCrosshairShapeCanBeSelected) {
    Procedures p = Enter();
    p.show();
    // Other indices, up to the largest 16-bit value, leave shape 0 current and the drawn crosshair
    // alone.
    for (std::uint16_t index : {1, 31, 32, 65535}) {
        p.select(index);
        EXPECT_EQ(CurrentPointerShape, 0) << index;
    }
    EXPECT_EQ(ScreenSnapshot(), CrosshairAt(160, 100));
    p.select(0);
    EXPECT_EQ(Move(p, 8, 0), (Position{162, 100}));
    EXPECT_EQ(ScreenSnapshot(), CrosshairAt(162, 100));
}

TEST_F(PointerHook, LeavingPutsBackTheEarlierProvider) {
    // Must be set before entering, because entering remembers the provider it finds and leaving
    // puts that one back.
    PointerProvider = &OtherProvider;
    Enter();
    EXPECT_EQ(PointerProvider.load(), &ScreenPointerProvider);
    LeaveGraphics();
    EXPECT_EQ(PointerProvider.load(), &OtherProvider);
}

TEST_F(PointerHook, EnteringTwiceKeepsTheScreenProviderAfterLeaving) {
    Enter();
    // This second entry finds the screen's own provider installed and remembers it as the earlier
    // one, so a single leave puts that one back.
    Enter();
    LeaveGraphics();
    EXPECT_EQ(PointerProvider.load(), &ScreenPointerProvider);
}

TEST_F(PointerHook, EnteringAgainStartsHiddenAtTheCentre) {
    Procedures p = Enter();
    p.show();
    // Moves 25 pixels each way to (185, 125), so that a position carried over into the next
    // session would be noticed.
    Move(p, 100, 100);
    LeaveGraphics();

    p = Enter();
    EXPECT_EQ(ScreenSnapshot(), kBlank);
    p.show();
    EXPECT_EQ(ScreenSnapshot(), CrosshairAt(160, 100));
}

}  // namespace
