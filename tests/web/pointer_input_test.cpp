// Pointer events into the mouse driver's reports: a mouse's buttons, a finger's taps,
// holds and drags, and the two-finger tap that is the right button.
#include "platform/web/pointer_input.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace platform::web::pointer {
namespace {

// Plays pointer events with made-up times into Handle and checks what Read then reports as the
// mouse's place and buttons. Time comes in as an argument, so waiting is simulated by passing a
// later number. The state lives behind the free functions and not in an object, so the fixture
// resets it around each test. Read can use up a waiting press, which makes the number and order of
// reads part of what is tested; LeftHeld looks ahead without that effect. Two-finger pinches leave
// by TakePinch instead. The button values are bits and can be joined.
constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

// A mouse event carries both the button that changed, 0 for left, 2 for right and -1 for none, and
// the mask of those held afterwards. The two must agree in a call: a left press is 0 with kLeft,
// and its release is 0 with an empty mask.
Event Mouse(Phase phase, double x, double y, int button, unsigned buttons, double t = 0) {
    return Event{phase, false, 1, x, y, button, buttons, t};
}
// A finger has no button to give, so it passes -1 and an empty mask; what it presses has to come
// from its phases, movement and times.
Event Finger(Phase phase, int id, double x, double y, double t) { return Event{phase, true, id, x, y, -1, 0, t}; }

// Resets before and after each test, so that neither an earlier user of the shared state nor a
// later one sees a press left over.
class PointerInput : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The buttons of successive reports at the given times.
    static std::vector<int> Buttons(std::initializer_list<double> times) {
        // Each call makes real reports, so a pending click may be gone afterwards. The times are
        // read in the order written and should rise.
        std::vector<int> buttons;
        for (double t : times) buttons.push_back(Read(t).buttons);
        return buttons;
    }
};

TEST_F(PointerInput, AMouseReportsWhereItIsAndTheButtonsItHolds) {
    Handle(Mouse(Phase::Move, 12.5, 40, -1, 0));
    Report report = Read(0);
    EXPECT_EQ(report.x, 12.5);
    EXPECT_EQ(report.y, 40);
    EXPECT_EQ(report.buttons, 0);
    Handle(Mouse(Phase::Down, 13, 41, 2, kRight));
    EXPECT_EQ(Buttons({1, 2}), (std::vector<int>{kRight, kRight})) << "held";
    // Browsers announce a further button as a move with a larger mask, not as a second press, so
    // the mask has to be followed on moves too.
    Handle(Mouse(Phase::Move, 13, 41, -1, kRight | kMiddle));  // a second button joins
    EXPECT_EQ(Read(3).buttons, kRight | kMiddle);
    Handle(Mouse(Phase::Up, 13, 41, 2, 0));
    EXPECT_EQ(Buttons({4}), (std::vector<int>{0}));
}

TEST_F(PointerInput, AMouseClickBetweenTwoReportsIsReportedOnce) {
    Handle(Mouse(Phase::Move, 5, 5, -1, 0));
    // This report puts the pointer at (5, 5) before the click. The press then finds it at rest and
    // lasts one report, not two.
    Read(0);
    Handle(Mouse(Phase::Down, 5, 5, 0, kLeft));
    Handle(Mouse(Phase::Up, 5, 5, 0, 0));
    EXPECT_EQ(Buttons({1, 2}), (std::vector<int>{kLeft, 0}));
    Handle(Mouse(Phase::Down, 5, 5, 0, kLeft));
    Handle(Mouse(Phase::Cancel, 5, 5, -1, 0));
    EXPECT_EQ(Buttons({3, 4}), (std::vector<int>{kLeft, 0})) << "a cancelled press still happened";
}

TEST_F(PointerInput, AFingerHeldStillBecomesTheLeftButtonAfterAWhile) {
    Handle(Finger(Phase::Down, 7, 30, 20, 1000));
    // Stops here if there is no decision, because the next line dereferences the optional.
    ASSERT_TRUE(NextDecision());
    EXPECT_EQ(*NextDecision(), 1000 + kSecondFingerMs);
    Report first = Read(1010);
    EXPECT_EQ(first.x, 30);
    EXPECT_EQ(first.y, 20);
    EXPECT_EQ(first.buttons, 0) << "not yet: a second finger may follow";
    // The first of these reports falls exactly on the deadline and already has the button, so the
    // limit itself counts as held.
    EXPECT_EQ(Buttons({1000 + kSecondFingerMs, 1200, 1300}), (std::vector<int>{kLeft, kLeft, kLeft}));
    EXPECT_FALSE(NextDecision());
    Handle(Finger(Phase::Up, 7, 30, 20, 1400));
    // The press has already been reported, so lifting ends it at once and adds no tap.
    EXPECT_EQ(Buttons({1410}), (std::vector<int>{0}));
}

TEST_F(PointerInput, AMovingFingerIsTheLeftButtonAtOnceAndDrags) {
    Handle(Finger(Phase::Down, 3, 100, 100, 0));
    Read(1);
    Handle(Finger(Phase::Move, 3, 100 + kTouchMoveSlop / 2, 100, 10));
    EXPECT_EQ(Read(11).buttons, 0) << "a finger may wander a little and still tap";
    // At 20 ms the wait for a second finger is still open, as one landing at 30 ms counts in the
    // two-finger cases. The movement alone brings the button down.
    Handle(Finger(Phase::Move, 3, 100 + 2 * kTouchMoveSlop, 100, 20));
    Report dragging = Read(21);
    EXPECT_EQ(dragging.buttons, kLeft);
    EXPECT_EQ(dragging.x, 100 + 2 * kTouchMoveSlop);
    Handle(Finger(Phase::Up, 3, 150, 120, 60));
    Report released = Read(61);
    // The lift also moves the pointer: the report shows (150, 120), though no move event went
    // there.
    EXPECT_EQ(released.buttons, 0);
    EXPECT_EQ(released.x, 150);
    EXPECT_EQ(released.y, 120);
}

TEST_F(PointerInput, ATapIsAPressKeptUntilAReportShowsThePointerAtRestThere) {
    Handle(Finger(Phase::Down, 1, 64, 48, 0));
    Handle(Finger(Phase::Up, 1, 64, 48, 40));
    // The first report moves the pointer to the finger; the program acts on a press only
    // at rest, so the next report still has it, and the one after that no longer.
    std::vector<Report> reports{Read(45), Read(50), Read(55)};
    EXPECT_EQ(reports[0].x, 64);
    EXPECT_EQ(reports[0].buttons, kLeft);
    EXPECT_EQ(reports[1].buttons, kLeft);
    EXPECT_EQ(reports[2].buttons, 0);

    // A tap at the place the pointer already was is one report long.
    Handle(Finger(Phase::Down, 2, 64, 48, 100));
    Handle(Finger(Phase::Up, 2, 64, 48, 130));
    // The reports above left the pointer at (64, 48), so the first one here already finds it at
    // rest and uses up the press.
    EXPECT_EQ(Buttons({135, 140}), (std::vector<int>{kLeft, 0}));

    // A touch the browser takes back is no tap.
    Handle(Finger(Phase::Down, 3, 64, 48, 200));
    Handle(Finger(Phase::Cancel, 3, 64, 48, 230));
    // Unlike a mouse press that is cancelled, which is still reported once, a cancelled touch
    // leaves nothing.
    EXPECT_EQ(Buttons({235, 240}), (std::vector<int>{0, 0}));
}

// One timing of two fingers landing and lifting, with the reports expected before and after. Times
// count from the first finger's landing at 0.
struct TwoFingerCase {
    const char* name;
    double secondLandsAt;  // after the first, ms
    double bothLiftAt;
    std::vector<int> buttonsWhileDown;  // reports at 5 ms and just before lifting
    std::vector<int> buttonsAfter;      // two reports after lifting
};

// Joins the fixture to the parameter interface, so that each case gets the resets and the Buttons
// helper.
class TwoFingers : public PointerInput, public testing::WithParamInterface<TwoFingerCase> {};

TEST_P(TwoFingers, TapTogetherForTheRightButton) {
    const TwoFingerCase& c = GetParam();
    Handle(Finger(Phase::Down, 1, 10, 10, 0));
    Handle(Finger(Phase::Down, 2, 60, 10, c.secondLandsAt));
    // These reads also bring the pointer to rest at the first finger, which is why the right
    // button afterwards lasts a single report.
    std::vector<int> whileDown = Buttons({c.secondLandsAt + 5, c.bothLiftAt - 1});
    Handle(Finger(Phase::Up, 1, 10, 10, c.bothLiftAt));
    Handle(Finger(Phase::Up, 2, 60, 10, c.bothLiftAt + 5));
    EXPECT_EQ(whileDown, c.buttonsWhileDown);
    EXPECT_EQ(Buttons({c.bothLiftAt + 10, c.bothLiftAt + 20}), c.buttonsAfter);
    EXPECT_EQ(Read(c.bothLiftAt + 30).x, 10) << "the first finger is the pointer";
}

// In the last case the second finger lands 50 ms after the wait has ended. The first is the left
// button by then, stays so while both are down, and no right button follows.
INSTANTIATE_TEST_SUITE_P(
    Timing, TwoFingers,
    testing::Values(TwoFingerCase{"quick_tap", 30, 80, {0, 0}, {kRight, 0}},
                    TwoFingerCase{"held_together", 30, 600, {0, 0}, {kRight, 0}},
                    TwoFingerCase{"second_finger_too_late_is_no_right_button", kSecondFingerMs + 50, 600,
                                  {kLeft, kLeft}, {0, 0}}),
    [](const testing::TestParamInfo<TwoFingerCase>& info) { return std::string(info.param.name); });

TEST_F(PointerInput, AQuickTwoFingerTapBetweenTwoReportsIsStillTheRightButton) {
    Handle(Finger(Phase::Down, 1, 10, 10, 0));
    Handle(Finger(Phase::Down, 2, 60, 10, 20));
    // The second finger lifts first here, the reverse of the cases above, and no report is made
    // while either is down.
    Handle(Finger(Phase::Up, 2, 60, 10, 40));
    Handle(Finger(Phase::Up, 1, 10, 10, 45));
    // Kept until a report finds the pointer at rest: the first is the first of all.
    EXPECT_EQ(Buttons({50, 60, 70}), (std::vector<int>{kRight, kRight, 0}));
}

// One series of finger distances with the steps it should give. The series must not be empty,
// because the lift uses its last distance.
struct PinchCase {
    const char* name;
    std::vector<double> distances;       // the second finger's moves, as its distance from the first
    std::vector<int> stepsAfterEach;     // what TakePinch gives after each move (0: nothing)
    int buttonsAfterLifting;             // the report after both have lifted
};

class Pinches : public PointerInput, public testing::WithParamInterface<PinchCase> {};

TEST_P(Pinches, StepTheMagnifierAndPressNothing) {
    const PinchCase& c = GetParam();
    Handle(Finger(Phase::Down, 1, 100, 50, 0));
    Handle(Finger(Phase::Down, 2, 200, 50, 20));  // 100 CSS pixels apart
    EXPECT_EQ(Read(25).buttons, 0) << "nothing pressed while the pair is down";
    std::vector<int> steps;
    double t = 30;
    for (double distance : c.distances) {
        // The first finger stays at x 100 and both share y 50, so the second one's x is simply 100
        // plus the distance.
        Handle(Finger(Phase::Move, 2, 100 + distance, 50, t += 10));
        std::optional<Pinch> pinch = TakePinch();
        steps.push_back(pinch ? pinch->steps : 0);
        if (pinch) {
            // At a distance of 130 the fingers are at 100 and 230, and their midpoint is 165.
            EXPECT_EQ(pinch->x, 100 + distance / 2) << "around the fingers' midpoint";
            EXPECT_EQ(pinch->y, 50);
        }
        EXPECT_EQ(Read(t + 1).buttons, 0) << "nothing pressed while pinching";
    }
    EXPECT_EQ(steps, c.stepsAfterEach);
    EXPECT_EQ(Read(t + 2).x, 100) << "a pair's moves leave the pointer where it was";
    Handle(Finger(Phase::Up, 2, 100 + c.distances.back(), 50, t + 10));
    Handle(Finger(Phase::Up, 1, 100, 50, t + 15));
    // A pair that stayed within the slop lifts as a two-finger tap, the right button. A pair that
    // has pinched gives 0.
    EXPECT_EQ(Read(t + 20).buttons, c.buttonsAfterLifting);
    EXPECT_EQ(Read(t + 30).buttons, 0);
    EXPECT_FALSE(TakePinch());
}

// The fingers start 100 apart, and a change of 24 is still a tap while 25 gives the first step.
// Later steps are measured from the distance at the last one, by a factor of one and a half: after
// 130 the next is past 195, so 190 gives nothing and 196 steps, and then 290 is short of 294 and
// 295 steps. Inwards from 130 the limit is about 86.7, so 100 gives nothing and 86 steps back.
INSTANTIATE_TEST_SUITE_P(
    Distances, Pinches,
    testing::Values(PinchCase{"apart_by_more_than_the_slop", {130}, {1}, 0},
                    PinchCase{"together_by_more_than_the_slop", {70}, {-1}, 0},
                    PinchCase{"within_the_slop_is_a_tap", {110, 120, 90, 80}, {0, 0, 0, 0}, kRight},
                    PinchCase{"just_past_the_slop", {124, 125}, {0, 1}, 0},
                    PinchCase{"far_apart_steps_at_each_half_again", {130, 190, 196, 290, 295}, {1, 0, 1, 0, 1}, 0},
                    PinchCase{"in_again_after_out", {130, 100, 86}, {1, 0, -1}, 0},
                    PinchCase{"once_pinching_back_within_the_slop_is_still_no_tap", {130, 105}, {1, 0}, 0}),
    [](const testing::TestParamInfo<PinchCase>& info) { return std::string(info.param.name); });

TEST_F(PointerInput, APinchSaysNothingOnceTaken) {
    EXPECT_FALSE(TakePinch());
    Handle(Finger(Phase::Down, 1, 100, 50, 0));
    Handle(Finger(Phase::Move, 1, 160, 50, 200));  // one finger: a drag, no pinch
    EXPECT_FALSE(TakePinch());
    // Where shows the finger's new place straight after the move, without a report in between.
    EXPECT_EQ(Where().x, 160);
    EXPECT_EQ(Where().y, 50);
}

// A run's wait ends on the left button: LeftHeld says what the next report's bit 0 will
// be, and leaves that report as it would have been.
TEST_F(PointerInput, LeftHeldForetellsTheNextReportsLeftButtonAndChangesNothing) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        double at;
        bool held;
    };
    // The two rows with a finger held still bracket the wait: at half of it the button is up, at
    // its full length it is down. Two fingers never turn into the left button, even at 300 ms.
    const std::vector<Case> cases = {
        {"nothing", {}, 10, false},
        {"a mouse moved", {Mouse(Phase::Move, 5, 5, -1, 0)}, 10, false},
        {"the left button down", {Mouse(Phase::Down, 5, 5, 0, kLeft)}, 10, true},
        {"a left click since the report", {Mouse(Phase::Down, 5, 5, 0, kLeft), Mouse(Phase::Up, 5, 5, 0, 0)}, 10, true},
        {"the right button", {Mouse(Phase::Down, 5, 5, 2, kRight)}, 10, false},
        {"a finger just landed", {Finger(Phase::Down, 1, 5, 5, 0)}, kSecondFingerMs / 2, false},
        {"a finger held still", {Finger(Phase::Down, 1, 5, 5, 0)}, kSecondFingerMs, true},
        {"a finger tapped", {Finger(Phase::Down, 1, 5, 5, 0), Finger(Phase::Up, 1, 5, 5, 20)}, 30, true},
        {"two fingers", {Finger(Phase::Down, 1, 5, 5, 0), Finger(Phase::Down, 2, 50, 5, 10)}, 300, false},
    };
    for (const Case& c : cases) {
        Reset();
        // Takes one report first, so that the events below fall between two reports, as they would
        // in a running program.
        Read(0);
        for (const Event& e : c.events) Handle(e);
        EXPECT_EQ(LeftHeld(c.at), c.held) << c.name;
        // A click that is already over is still waiting for its report. If asking used it up, this
        // second answer or the report below would be false.
        EXPECT_EQ(LeftHeld(c.at), c.held) << c.name << ", asked again";
        // Only the left bit is compared: the right button's row has a report that is not 0, yet
        // its expected answer is false.
        EXPECT_EQ((Read(c.at).buttons & kLeft) != 0, c.held) << c.name << ": the report that follows";
    }
}

}  // namespace
}  // namespace platform::web::pointer
