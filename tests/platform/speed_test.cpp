// The speed of runs: the command line's words, the speed keys' steps and the title's
// words; a run's schedule on a made-up clock; and the run-speed machine with each
// backend's way of driving its device.
#include "platform/speed.hpp"

#include "platform/keyboard.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace platform::speed {
namespace {

const Speed kRefresh{};
const Speed kMax{Speed::Kind::Max, 0};
Speed PerSecond(long rate) { return Speed{Speed::Kind::PerSecond, rate}; }

TEST(Speed, TheCommandLineTakesMaxOrAWholeNumberFromOneToTheTop) {
    struct Case {
        const char* text;
        std::optional<Speed> expected;
    };
    const Case cases[] = {
        {"max", kMax},
        {"1", PerSecond(1)},
        {"60", PerSecond(60)},
        {"1000000", PerSecond(kTopSpeed)},
        {"000120", PerSecond(120)},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"1000001", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"fast", std::nullopt},
        {"MAX", std::nullopt},
        {"12x", std::nullopt},
        {" 12", std::nullopt},
        {"+12", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << "'" << c.text << "'";
}

TEST(Speed, TheKeysHalveAndDoubleWithTheRefreshAsTheDefaultRate) {
    struct Case {
        Speed from;
        double refreshHz;
        double measured;
        Speed halved;
        Speed doubled;
    };
    const Case cases[] = {
        {kRefresh, 60, 0, PerSecond(30), PerSecond(120)},
        {kRefresh, 59.94, 0, PerSecond(30), PerSecond(120)},
        {kRefresh, 144, 0, PerSecond(72), PerSecond(288)},
        {kRefresh, 0, 0, PerSecond(30), PerSecond(120)},  // an unknown refresh counts as 60
        {PerSecond(10), 60, 0, PerSecond(5), PerSecond(20)},
        {PerSecond(5), 60, 0, PerSecond(2), PerSecond(10)},
        {PerSecond(1), 60, 0, PerSecond(1), PerSecond(2)},  // never slower than one a second
        {PerSecond(kTopSpeed), 60, 0, PerSecond(kTopSpeed / 2), kMax},
        {PerSecond(600000), 60, 0, PerSecond(300000), kMax},
        {PerSecond(500000), 60, 0, PerSecond(250000), PerSecond(kTopSpeed)},
        {kMax, 60, 23456, PerSecond(11728), kMax},  // half of what max reached
        {kMax, 60, 1.2, PerSecond(1), kMax},
        {kMax, 60, 5e9, PerSecond(kTopSpeed), kMax},
        {kMax, 60, 0, PerSecond(kTopSpeed / 2), kMax},  // nothing measured yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Halved(c.from, c.refreshHz, c.measured), c.halved) << Describe(c.from, c.refreshHz);
        EXPECT_EQ(Doubled(c.from, c.refreshHz), c.doubled) << Describe(c.from, c.refreshHz);
    }
}

TEST(Speed, TheTitleSaysTheSpeedInWords) {
    EXPECT_EQ(Describe(kRefresh, 60), "speed: one generation per refresh (60 a second)");
    EXPECT_EQ(Describe(kRefresh, 74.97), "speed: one generation per refresh (75 a second)");
    EXPECT_EQ(Describe(PerSecond(1), 60), "speed: 1 generation a second");
    EXPECT_EQ(Describe(PerSecond(240), 60), "speed: 240 generations a second");
    EXPECT_EQ(Describe(kMax, 60), "speed: as fast as the machine allows");
}


// --- A run's schedule on a made-up clock: no real time passes in these tests.


using std::chrono::microseconds;
using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(2);

// Generations that take `work` each, at `perSecond`, for one simulated second: how many.
int GenerationsInASecond(long perSecond, Clock::duration work) {
    StartSchedule(perSecond);
    Clock::time_point now = kStart;
    int generations = 0;
    while (now < kStart + std::chrono::seconds(1)) {
        now += work;  // step, show, poll, label
        ++generations;
        now = std::max(now, NextGeneration(now));  // the keyboard test waits until due
    }
    return generations;
}

TEST(RunSchedule, SlowSpeedsWaitAWholePeriodAfterEachGeneration) {
    StartSchedule(4);
    Clock::time_point now = kStart;
    for (int generation = 1; generation <= 20; ++generation) {
        now += milliseconds(3);  // the generation's own work
        Clock::time_point due = NextGeneration(now);
        ASSERT_EQ(due, kStart + milliseconds(3) + generation * milliseconds(250)) << generation;
        now = due;
    }
}

TEST(RunSchedule, AnySpeedTheMachineCanKeepUpWithIsMetOnAverage) {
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

TEST(RunSchedule, WaitsShorterThanAMillisecondAreSavedUp) {
    StartSchedule(10000);  // 100 us apart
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

TEST(RunSchedule, AMachineThatCannotKeepUpRunsFlatOutAndNeverRacesToCatchUp) {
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

TEST(RunSchedule, ARunAfterAPauseStartsItsScheduleAfresh) {
    StartSchedule(2);
    Clock::time_point now = kStart;
    now = NextGeneration(now);
    now += std::chrono::seconds(30);  // back in the menu for a while
    EXPECT_EQ(NextGeneration(now), now + milliseconds(500));
}

TEST(RunSchedule, TheMeasuredRateIsThatOfTheLastFullSecondOfARun) {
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


// --- The run-speed machine on a device that records what it is asked, with a clock of
// its own: a wait moves the clock to its end, and ends with the left button down, as a
// user's click would end it.
struct Record {
    int looks = 0, turns = 0, shownChanged = 0, shownAtRefresh = 0, waits = 0, reads = 0;
    bool button = false;
    double refreshHz = 60;
    Clock::time_point now = kStart;
};
Record record;

enum class Backend { Window, Page };

// Each backend's parameters, as its platform file installs them.
Device DeviceOf(Backend backend) {
    Device device{};
    device.refreshHz = [] { return record.refreshHz; };
    device.leftButton = [] { return record.button; };
    device.showIfChanged = [] { return ++record.shownChanged > 0; };
    device.showAtRefresh = [] { ++record.shownAtRefresh; };
    device.waitUntil = [](Clock::time_point due) {
        ++record.waits;
        record.now = std::max(record.now, due);
        record.button = true;
    };
    device.readMouse = [](bool) {
        ++record.reads;
        return MouseReport{static_cast<std::uint16_t>(record.button ? 1 : 0), 0, 0};
    };
    device.now = [] { return record.now; };
    if (backend == Backend::Window) {
        device.look = [] { return ++record.looks > 0; };
        device.lookInterval = milliseconds(1);
    } else {
        device.turn = [] { ++record.turns; };
    }
    return device;
}

int begun = 0;

// The machine as a new run finds it: nothing held at the last keyboard test, the last
// look and turn long ago.
void Begin(Backend backend, Speed speed, double refreshHz) {
    record = Record{};
    record.now += std::chrono::hours(1) + std::chrono::seconds(++begun);
    Install(DeviceOf(backend));
    Set(Speed{});
    // Two generations with nothing held: the last run's button is forgotten.
    for (int i = 0; i < 2; ++i) {
        AtKeyboardTest();
        RunPoll();
    }
    record = Record{.refreshHz = refreshHz, .now = record.now + std::chrono::seconds(10)};
    Set(speed);
}

TEST(RunSpeedMachine, WaitsAndShowsByTheSpeedTheRefreshAndWhatTheUserHolds) {
    struct Case {
        Backend backend;
        Speed speed;
        double refreshHz;
        bool buttonHeld;
        bool keyWaiting;
        // What one generation's keyboard test and the run's poll that follows do.
        bool waits;
        int shownChanged;    // pictures of a changed screen (the wait's, then the poll's)
        int shownAtRefresh;  // pictures held to the refresh
        bool pollReports;    // the poll is the run's own (else the usual poll goes on)
        int looks;           // the window's looks at its events
        int turns;           // the page's turns for the browser
    };
    const Case cases[] = {
        // The default: the usual poll shows and waits for the refresh.
        {Backend::Window, kRefresh, 60, false, false, false, 0, 0, false, 1, 0},
        {Backend::Page, kRefresh, 60, false, false, false, 0, 0, false, 0, 0},
        // Slower than the refresh: the keyboard test waits, showing the label first.
        {Backend::Window, PerSecond(4), 60, false, false, true, 2, 0, true, 2, 0},
        {Backend::Page, PerSecond(4), 60, false, false, true, 2, 0, true, 0, 0},
        // A key or the left button ends the run at once: no wait.
        {Backend::Window, PerSecond(4), 60, true, false, false, 1, 0, true, 2, 0},
        {Backend::Window, PerSecond(4), 60, false, true, false, 1, 0, true, 2, 0},
        {Backend::Page, PerSecond(4), 60, true, false, false, 1, 0, true, 0, 1},
        {Backend::Page, PerSecond(4), 60, false, true, false, 1, 0, true, 0, 1},
        // At the refresh itself, still no faster than it: pictures of each generation.
        {Backend::Window, PerSecond(60), 60, false, false, true, 2, 0, true, 2, 0},
        {Backend::Page, PerSecond(60), 60, false, false, true, 2, 0, true, 0, 0},
        // Faster than the refresh: pictures only at the refresh, the wait too.
        {Backend::Window, PerSecond(60), 30, false, false, true, 0, 2, true, 2, 0},
        {Backend::Page, PerSecond(60), 30, false, false, true, 0, 2, true, 0, 0},
        {Backend::Window, PerSecond(1000), 60, false, false, true, 0, 2, true, 2, 0},
        {Backend::Page, PerSecond(1000), 60, false, false, true, 0, 2, true, 0, 0},
        // As fast as the machine allows: never a wait; the page's turn once a refresh.
        {Backend::Window, kMax, 60, false, false, false, 0, 1, true, 1, 0},  // a look a millisecond at most
        {Backend::Page, kMax, 60, false, false, false, 0, 1, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.backend == Backend::Window ? "window " : "page ")
                                        << Describe(c.speed, c.refreshHz) << " at " << c.refreshHz << " Hz"
                                        << (c.buttonHeld ? ", button held" : "") << (c.keyWaiting ? ", key waiting" : ""));
        Begin(c.backend, c.speed, c.refreshHz);
        record.button = c.buttonHeld;
        keyboard::Clear();
        if (c.keyWaiting) keyboard::Push('x');
        AtKeyboardTest();
        std::optional<MouseReport> report = RunPoll();
        keyboard::Clear();
        EXPECT_EQ(record.waits > 0, c.waits);
        EXPECT_EQ(record.shownChanged, c.shownChanged);
        EXPECT_EQ(record.shownAtRefresh, c.shownAtRefresh);
        EXPECT_EQ(report.has_value(), c.pollReports);
        EXPECT_EQ(record.looks, c.looks);
        EXPECT_EQ(record.turns, c.turns);
    }
}

TEST(RunSpeedMachine, AButtonAtOneKeyboardTestMeansNoWaitAtTheNextEither) {
    for (Backend backend : {Backend::Window, Backend::Page}) {
        Begin(backend, PerSecond(4), 60);
        record.button = true;
        AtKeyboardTest();
        RunPoll();
        record.button = false;  // let go before the next generation: the run is ending
        AtKeyboardTest();
        RunPoll();
        EXPECT_EQ(record.waits, 0);
        // And a button the run's poll reported ends the next wait before it starts, even
        // when the device no longer holds it.
        Begin(backend, PerSecond(4), 60);
        AtKeyboardTest();  // waits; the wait ends with the button down
        ASSERT_EQ(record.waits, 1);
        RunPoll();
        record.button = false;
        AtKeyboardTest();
        EXPECT_EQ(record.waits, 1);
    }
}

TEST(RunSpeedMachine, ANewSpeedEndsAWaitAndIsSaid) {
    Begin(Backend::Page, PerSecond(1), 60);
    static std::string said;
    Device device = DeviceOf(Backend::Page);
    device.say = [](const std::string& words) { said = words; };
    // The user asks for a faster run while the slow one waits: the wait ends at once.
    device.waitUntil = [](Clock::time_point) {
        ++record.waits;
        Faster();
    };
    Install(device);
    Set(PerSecond(1));
    AtKeyboardTest();
    EXPECT_EQ(record.waits, 1);
    EXPECT_EQ(Current(), PerSecond(2));
    EXPECT_EQ(said, "speed: 2 generations a second");
    Slower();
    EXPECT_EQ(said, "speed: 1 generation a second");
}

TEST(RunSpeedMachine, CountsTheGenerationsOfRunsAtEverySpeed) {
    Begin(Backend::Page, kMax, 60);
    const double before = Generations();
    for (int i = 0; i < 5; ++i) {
        AtKeyboardTest();
        RunPoll();
        record.now += milliseconds(1);
    }
    EXPECT_EQ(Generations() - before, 5);
}

}  // namespace
}  // namespace platform::speed
