// The window's pacing decisions on a made-up clock: no real time passes in these tests.
#include "platform/window/video.hpp"

#include <gtest/gtest.h>

namespace platform::window::video {
namespace {

using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);

TEST(FramePacer, PeriodFollowsTheRefreshRateWithSixtyWhenUnknown) {
    struct Case {
        double hz;
        double expectedSeconds;
    };
    const Case cases[] = {{60, 1 / 60.0}, {75, 1 / 75.0}, {144, 1 / 144.0}, {0, 1 / 60.0}, {-1, 1 / 60.0}};
    for (const Case& c : cases) {
        StartPacing(c.hz, false);
        EXPECT_NEAR(std::chrono::duration<double>(PacingPeriod()).count(), c.expectedSeconds, 1e-9) << c.hz;
    }
}

TEST(FramePacer, WithoutVsyncBackToBackPicturesKeepAScheduleAtTheRefresh) {
    StartPacing(60, false);
    Clock::time_point now = kStart;
    Clock::time_point first = PresentSlot(now);
    EXPECT_EQ(first, now);  // the first picture waits for nothing
    Clock::time_point slot = first;
    for (int frame = 1; frame <= 600; ++frame) {
        // The picture is shown at its slot and takes 2 ms; the next is asked for at once.
        Presented(slot + milliseconds(2));
        now = slot + milliseconds(3);
        slot = PresentSlot(now);
        ASSERT_EQ(slot, first + frame * PacingPeriod()) << frame;  // no drift from the 2 ms
    }
}

TEST(FramePacer, ALateFrameIsShownAtOnceAndAPauseRestartsTheSchedule) {
    StartPacing(60, false);
    Clock::time_point slot = PresentSlot(kStart);
    Presented(slot);
    // Less than a period late: no wait, and the schedule keeps its phase.
    Clock::time_point late = slot + PacingPeriod() + milliseconds(5);
    EXPECT_EQ(PresentSlot(late), slot + PacingPeriod());
    Presented(late);
    EXPECT_EQ(PresentSlot(late), slot + 2 * PacingPeriod());
    // After a pause of a second the next picture goes out at once.
    Clock::time_point afterPause = late + std::chrono::seconds(1);
    EXPECT_EQ(PresentSlot(afterPause), afterPause);
}

TEST(FramePacer, TrustedVsyncNeverWaits) {
    StartPacing(60, true);
    Clock::time_point now = kStart;
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_EQ(PresentSlot(now), now);
        now += PacingPeriod();  // each present returned a refresh later
        Presented(now);
    }
    EXPECT_TRUE(VsyncPaces());
}

TEST(FramePacer, VsyncThatDoesNotWaitIsFoundOutAndReplaced) {
    StartPacing(60, true);
    Clock::time_point now = kStart;
    Presented(now);
    int fastPresents = 0;
    while (VsyncPaces() && fastPresents < 100) {
        now += milliseconds(1);
        Presented(now);
        ++fastPresents;
    }
    EXPECT_FALSE(VsyncPaces());
    EXPECT_GT(fastPresents, 1);   // one quick present is no proof
    EXPECT_LT(fastPresents, 20);  // but it does not take long to see
    EXPECT_GT(PresentSlot(now + milliseconds(1)), now + milliseconds(1));
}

TEST(FramePacer, OccasionalQuickPresentsKeepTheTrust) {
    StartPacing(60, true);
    Clock::time_point now = kStart;
    Presented(now);
    for (int round = 0; round < 50; ++round) {
        for (int quick = 0; quick < 5; ++quick) {
            now += milliseconds(1);
            Presented(now);
        }
        now += PacingPeriod();
        Presented(now);
    }
    EXPECT_TRUE(VsyncPaces());
}

}  // namespace
}  // namespace platform::window::video
