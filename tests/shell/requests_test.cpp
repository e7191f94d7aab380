// The line of requests and patterns, and what the menu does with each entry: over frames
// of every kind, in the order made, at the cap, and with the generator to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "life/engine.hpp"
#include "platform/platform.hpp"
#include "screen/screen.hpp"
#include "shell/shell.hpp"
#include "support/shell_fixture.hpp"

namespace {

using platform::Request;

constexpr const char* kGlider = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
constexpr const char* kBlock = "x = 2, y = 2\n2o$2o!\n";

class RequestsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Script("poll 1\n");
    }
    // As the menu's wait has it: the commands' clip in the slot, the whole screen in force.
    static void AsTheMenuWaits(const life::Region& frame) {
        life::LifeRegion = frame;
        screen::SetClip(frame.X1, frame.Y1, frame.X2, frame.Y2);
        screen::SaveClipFull();
    }
    static void Make(Request request, std::uint64_t seed = 0) {
        const platform::RequestAnswer answer = platform::MakeRequest(request, seed);
        ASSERT_TRUE(answer.Taken) << answer.Text;
    }
    static std::uint64_t Generation() { return shell::CountFrame().Generation; }
    // What FillAtRandom must give: the interior column by column, top bit first.
    static std::vector<std::uint8_t> Soup(std::uint64_t seed, const life::Region& r) {
        std::vector<std::uint8_t> cells;
        std::uint64_t state = seed, bits = 0;
        for (int x = r.X1 + 1; x < r.X2; ++x) {
            for (int y = r.Y1 + 1; y < r.Y2; ++y) {
                if (cells.size() % 64 == 0) bits = shell::NextRandom(state);
                cells.push_back(static_cast<std::uint8_t>(bits >> (63 - cells.size() % 64) & 1));
            }
        }
        return cells;
    }
};

TEST(RandomGenerator, TheFirstOutputsAreSplitMix64s) {
    struct Case {
        std::uint64_t seed;
        std::uint64_t outputs[3];
    };
    const Case cases[] = {
        {0, {0xE220A8397B1DCDAF, 0x6E789E6AA1B965F4, 0x06C45D188009454F}},
        {42, {0xBDD732262FEB6E95, 0x28EFE333B266F103, 0x47526757130F9F52}},
        {UINT64_MAX, {0xE4D971771B652C20, 0xE99FF867DBF682C9, 0x382FF84CB27281E9}},
    };
    for (const Case& c : cases) {
        std::uint64_t state = c.seed;
        for (std::uint64_t expected : c.outputs) EXPECT_EQ(shell::NextRandom(state), expected) << "seed " << c.seed;
    }
}

TEST_F(RequestsTest, ARandomFillTakesTheBitsColumnByColumnFromTheTopBitAcrossColumns) {
    // A frame of three interior rows: the first output's top eight bits are 1 1 1 / 0 0 0 /
    // 1 0, so the first column is 1 1 1, the second 0 0 0, the third begins 1 0.
    const life::Region frame = {10, 40, 10, 14};
    AsTheMenuWaits(frame);
    Make(Request::Random, 0);
    shell::TakeWaitingEntry();
    const int expected[3][3] = {{1, 1, 1}, {0, 0, 0}, {1, 0, -1}};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            if (expected[column][row] < 0) continue;
            EXPECT_EQ(Cell(life::CurrentGrid, 11 + column, 11 + row), expected[column][row]) << column << "," << row;
        }
    }
    // The 22nd column's second cell is the 65th: the second output's top bit (0x6E... : 0).
    // The 23rd column's first is the 67th: its third bit (0x6E = 0110 1110: 1).
    EXPECT_EQ(Cell(life::CurrentGrid, 11 + 21, 12), 0);
    EXPECT_EQ(Cell(life::CurrentGrid, 11 + 22, 11), 1);
}

TEST_F(RequestsTest, EachRequestOverEveryKindOfFrame) {
    struct Case {
        const char* what;
        life::Region frame;
        bool interior;
    };
    const Case cases[] = {
        {"the title's frame", {60, 260, 60, 140}, true},
        {"a 3 x 3 frame", {100, 102, 50, 52}, true},
        {"a frame of two columns", {100, 101, 50, 90}, false},
        {"a frame of one row", {100, 200, 50, 50}, false},
        {"the whole field", {0, 319, 0, 189}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellTest::SetUp();
        Script("key 65\npoll 1\n");
        platform::MouseRead();  // the key is in the buffer from the first poll on
        // A border cell in the present grid only, one in the next grid's interior and the
        // field outside the frame, which none of the requests may touch.
        screen::FillBox(0, 0, 319, 189, 6);
        screen::FillBox(c.frame.X1, c.frame.Y1, c.frame.X2, c.frame.Y2, 0);
        Cell(&a, c.frame.X1, c.frame.Y1) = 1;
        Cell(&b, (c.frame.X1 + c.frame.X2) / 2, (c.frame.Y1 + c.frame.Y2) / 2) = 1;
        const life::CellGrid nextBefore = b;
        AsTheMenuWaits(c.frame);
        const life::CellGrid presentBefore = a;
        std::vector<std::uint8_t> screenBefore = ScreenSnapshot();

        Make(Request::Random, 7);
        shell::TakeWaitingEntry();
        if (c.interior) {
            const std::vector<std::uint8_t> soup = Soup(7, c.frame);
            std::size_t k = 0;
            for (int x = c.frame.X1 + 1; x < c.frame.X2; ++x)
                for (int y = c.frame.Y1 + 1; y < c.frame.Y2; ++y) ASSERT_EQ(Cell(&a, x, y), soup[k++]) << x << "," << y;
            EXPECT_EQ(Cell(&a, c.frame.X1, c.frame.Y1), 1) << "the border is left as it was";
            EXPECT_EQ(b, nextBefore) << "the next grid is left as it was";
            for (int x = c.frame.X1; x <= c.frame.X2; ++x)
                for (int y = c.frame.Y1; y <= c.frame.Y2; ++y) ASSERT_EQ(Pixel(x, y), Cell(&a, x, y)) << "shown";
        } else {
            EXPECT_EQ(a, presentBefore) << "no interior: nothing at all";
            EXPECT_EQ(ScreenSnapshot(), screenBefore);
        }
        EXPECT_EQ(Generation(), 0u);
        const life::CellGrid startPresent = a, startNext = b;

        // A step: one generation, the label, and no poll, key or clip touched.
        const long long polls = platform::script::machine::PollsMade();
        Make(Request::Step);
        shell::TakeWaitingEntry();
        EXPECT_EQ(life::CurrentGrid, &b) << "the handles are exchanged as in a run";
        EXPECT_EQ(Generation(), 1u);
        EXPECT_EQ(Label(), "etape0     ");
        EXPECT_EQ(platform::script::machine::PollsMade(), polls);
        EXPECT_TRUE(platform::KeyWaiting()) << "no key is read or discarded";
        for (int x = c.frame.X1; x <= c.frame.X2; ++x)
            for (int y = c.frame.Y1; y <= std::min<int>(c.frame.Y2, 189); ++y)
                ASSERT_EQ(Pixel(x, y), Cell(life::CurrentGrid, x, y)) << "the new generation is shown";

        // A reset: the start point back by role, after one (odd) step.
        Make(Request::Reset);
        shell::TakeWaitingEntry();
        EXPECT_EQ(Generation(), 0u);
        EXPECT_EQ(*life::CurrentGrid, startPresent);
        EXPECT_EQ(*life::NextGrid, startNext);
        for (int x = c.frame.X1; x <= c.frame.X2; ++x)
            for (int y = c.frame.Y1; y <= c.frame.Y2; ++y) ASSERT_EQ(Pixel(x, y), Cell(life::CurrentGrid, x, y));

        // A reset without a start point does nothing at all.
        screenBefore = ScreenSnapshot();
        Make(Request::Reset);
        shell::TakeWaitingEntry();
        EXPECT_EQ(ScreenSnapshot(), screenBefore);
        EXPECT_EQ(*life::CurrentGrid, startPresent);

        EXPECT_EQ(screen::ClipRect.XMin, 0) << "the wait's clip is still in force";
        EXPECT_EQ(screen::ClipRect.XMax, 319);
        EXPECT_EQ(screen::ClipRect.YMax, 199);
        EXPECT_EQ(screen::SavedClip.XMin, c.frame.X1) << "and the commands' clip still in the slot";
        EXPECT_EQ(screen::SavedClip.YMax, c.frame.Y2);
        EXPECT_FALSE(shell::EntriesWaiting());
    }
}

TEST_F(RequestsTest, PatternsAndRequestsAreTakenInTheOrderMadeANewerPatternJoiningAtTheEnd) {
    AsTheMenuWaits({60, 260, 60, 140});
    Make(Request::Step);
    ASSERT_TRUE(shell::OfferPattern("block.rle", kBlock).Taken);
    Make(Request::Random, 3);
    ASSERT_TRUE(shell::OfferPattern("glider.rle", kGlider).Taken);  // the block leaves the line
    Make(Request::Step);
    Make(Request::Reset);
    ASSERT_FALSE(shell::OfferPattern("bad.rle", "not a pattern").Taken);  // a refusal changes nothing

    struct Taken {
        const char* what;
        std::uint64_t generation;
        const char* name;
        std::uint32_t population;  // 0: not checked
    };
    const Taken taken[] = {
        {"the first step", 1, "", 0},
        {"the random fill", 0, "", 0},
        {"the glider, placed", 0, "Glider", 5},
        {"the second step", 1, "Glider", 5},
        {"the reset, back to the glider as placed", 0, "Glider", 5},
    };
    for (const Taken& t : taken) {
        ASSERT_TRUE(shell::EntriesWaiting()) << t.what;
        shell::TakeWaitingEntry();
        EXPECT_EQ(Generation(), t.generation) << t.what;
        EXPECT_EQ(shell::PlacedPatternName(), t.name) << t.what;
        if (t.population != 0) {
            EXPECT_EQ(shell::CountFrame().Population, t.population) << t.what;
        }
    }
    EXPECT_FALSE(shell::EntriesWaiting());
    EXPECT_EQ(Cell(life::CurrentGrid, 159, 93), 1) << "before any cadre, the glider is centred in the whole field";
}

TEST_F(RequestsTest, TwoHundredFiftySixWaitAndOneMoreIsRefusedUntilOneIsTaken) {
    AsTheMenuWaits({10, 20, 10, 20});
    for (int n = 0; n < 256; ++n) {
        const platform::RequestAnswer answer = platform::MakeRequest(n % 2 ? Request::Step : Request::Random, n);
        ASSERT_TRUE(answer.Taken) << n;
        EXPECT_EQ(answer.Text, n % 2 ? "" : "random fill, seed " + std::to_string(n));
    }
    for (Request request : {Request::Step, Request::Reset, Request::Random}) {
        const platform::RequestAnswer refused = platform::MakeRequest(request, 1);
        EXPECT_FALSE(refused.Taken);
        EXPECT_EQ(refused.Text, "too many requests waiting");
    }
    EXPECT_TRUE(shell::OfferPattern("block.rle", kBlock).Taken) << "a pattern is not a request";
    shell::TakeWaitingEntry();
    EXPECT_TRUE(platform::MakeRequest(Request::Reset).Taken) << "one taken, one place free";
    EXPECT_FALSE(platform::MakeRequest(Request::Reset).Taken);
    int entries = 0;
    for (; shell::EntriesWaiting(); ++entries) shell::TakeWaitingEntry();
    EXPECT_EQ(entries, 255 + 1 + 1) << "the requests, the pattern and the reset";
    EXPECT_EQ(shell::PlacedPatternName(), "block.rle") << "a pattern without a name is named as offered";
}

TEST_F(RequestsTest, WithoutALineInstalledABackendIsToldSo) {
    platform::SetRequestLine({});
    EXPECT_FALSE(platform::MakeRequest(Request::Step).Taken);
    EXPECT_FALSE(platform::EntriesWaiting());
    platform::SetRequestLine({shell::MakeRequest, shell::EntriesWaiting});
    EXPECT_FALSE(platform::EntriesWaiting());
    Make(Request::Step);
    EXPECT_TRUE(platform::EntriesWaiting());
}

}  // namespace
