// A run's schedule on a made-up clock: no real time passes in these tests.
#include "platform/run_pacer.hpp"

#include <gtest/gtest.h>

namespace platform::run_pacing {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(2);

// Generations that take `work` each, at `perSecond`, for one simulated second: how many.
int GenerationsInASecond(long perSecond, Clock::duration work) {
    Start(perSecond);
    Clock::time_point now = kStart;
    int generations = 0;
    while (now < kStart + std::chrono::seconds(1)) {
        now += work;  // step, show, poll, label
        ++generations;
        now = std::max(now, NextGeneration(now));  // the keyboard test waits until due
    }
    return generations;
}

TEST(RunPacer, SlowSpeedsWaitAWholePeriodAfterEachGeneration) {
    Start(4);
    Clock::time_point now = kStart;
    for (int generation = 1; generation <= 20; ++generation) {
        now += milliseconds(3);  // the generation's own work
        Clock::time_point due = NextGeneration(now);
        ASSERT_EQ(due, kStart + milliseconds(3) + generation * milliseconds(250)) << generation;
        now = due;
    }
}

TEST(RunPacer, AnySpeedTheMachineCanKeepUpWithIsMetOnAverage) {
    struct Case {
        long perSecond;
        Clock::duration work;
    };
    const Case cases[] = {
        {1, microseconds(50)},    {7, microseconds(50)},    {60, microseconds(200)},
        {240, microseconds(50)},  {1000, microseconds(50)}, {5000, microseconds(30)},
        {20000, microseconds(10)}, {100000, microseconds(2)},
    };
    for (const Case& c : cases) {
        int generations = GenerationsInASecond(c.perSecond, c.work);
        EXPECT_NEAR(generations, c.perSecond, 1 + c.perSecond / 1000) << c.perSecond << " a second";
    }
}

TEST(RunPacer, WaitsShorterThanAMillisecondAreSavedUp) {
    Start(10000);  // 100 us apart
    Clock::time_point now = kStart;
    int waits = 0;
    for (int generation = 0; generation < 1000; ++generation) {
        now += microseconds(20);
        Clock::time_point due = NextGeneration(now);
        if (due > now) {
            EXPECT_GE(due - now, milliseconds(1));
            ++waits;
            now = due;
        }
    }
    EXPECT_GT(waits, 50);
    EXPECT_LT(waits, 200);  // about one a millisecond, not one a generation
}

TEST(RunPacer, AMachineThatCannotKeepUpRunsFlatOutAndNeverRacesToCatchUp) {
    // Three times the period per generation: close to the machine's 333 a second.
    EXPECT_GE(GenerationsInASecond(1000, milliseconds(3)), 320);

    // Then the generations get quick: from there on 1000 a second, with at most a hiccup's
    // worth (20 ms) made up, not a burst for the whole backlog.
    Clock::time_point now = kStart + std::chrono::seconds(1);
    for (int generation = 0; generation < 100; ++generation) {
        now += milliseconds(3);
        now = std::max(now, NextGeneration(now));
    }
    Clock::time_point quick = now;
    int generations = 0;
    while (now < quick + milliseconds(200)) {
        now += microseconds(100);
        ++generations;
        now = std::max(now, NextGeneration(now));
    }
    EXPECT_LE(generations, 221);
    EXPECT_GE(generations, 195);
}

TEST(RunPacer, ARunAfterAPauseStartsItsScheduleAfresh) {
    Start(2);
    Clock::time_point now = kStart;
    now = NextGeneration(now);
    now += std::chrono::seconds(30);  // back in the menu for a while
    EXPECT_EQ(NextGeneration(now), now + milliseconds(500));
}

TEST(RunPacer, TheMeasuredRateIsThatOfTheLastFullSecondOfARun) {
    Clock::time_point now = kStart;
    for (int generation = 0; generation <= 3000; ++generation) {
        CountGeneration(now);
        now += microseconds(500);  // 2000 a second
    }
    EXPECT_NEAR(MeasuredRate(), 2000, 1);
    // A pause, then a slower run: its own rate once it has run a second.
    now += std::chrono::seconds(5);
    for (int generation = 0; generation <= 600; ++generation) {
        CountGeneration(now);
        now += milliseconds(2);  // 500 a second
    }
    EXPECT_NEAR(MeasuredRate(), 500, 1);
}

}  // namespace
}  // namespace platform::run_pacing
