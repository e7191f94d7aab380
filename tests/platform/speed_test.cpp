// The speed of runs: the command line's words, the speed keys' steps and the title's words.
#include "platform/speed.hpp"

#include <gtest/gtest.h>

namespace platform {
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
    for (const Case& c : cases) EXPECT_EQ(ParseSpeed(c.text), c.expected) << "'" << c.text << "'";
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
        EXPECT_EQ(Halved(c.from, c.refreshHz, c.measured), c.halved) << DescribeSpeed(c.from, c.refreshHz);
        EXPECT_EQ(Doubled(c.from, c.refreshHz), c.doubled) << DescribeSpeed(c.from, c.refreshHz);
    }
}

TEST(Speed, TheTitleSaysTheSpeedInWords) {
    EXPECT_EQ(DescribeSpeed(kRefresh, 60), "speed: one generation per refresh (60 a second)");
    EXPECT_EQ(DescribeSpeed(kRefresh, 74.97), "speed: one generation per refresh (75 a second)");
    EXPECT_EQ(DescribeSpeed(PerSecond(1), 60), "speed: 1 generation a second");
    EXPECT_EQ(DescribeSpeed(PerSecond(240), 60), "speed: 240 generations a second");
    EXPECT_EQ(DescribeSpeed(kMax, 60), "speed: as fast as the machine allows");
}

}  // namespace
}  // namespace platform
