// The keyboard buffer: a user's keystrokes are bounded as on the PC, a script's codes not.
#include "platform/key_buffer.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace platform::keys {
namespace {

using Codes = std::vector<std::uint8_t>;

// Reading to the end also leaves the buffer empty, so what is pushed afterwards starts from
// nothing.
Codes Drain() {
    Codes codes;
    while (!Empty()) codes.push_back(Pop());
    return codes;
}

struct FullCase {
    const char* name;
    Codes keystroke;     // typed kMaxKeystrokes times, then once more after `codesRead` reads
    int codesRead;
    // Whether that one further keystroke still finds a place.
    bool lastAccepted;
};

// The limit counts keystrokes, not codes. With {0, 72}, reading just the 0 already frees a place
// although the 72 is still waiting, and the new keystroke must then queue behind it.
const FullCase kFullCases[] = {
    {"a character key", {97}, 0, false},
    {"a key without a character takes one place", {0, 72}, 0, false},
    {"reading a code frees its keystroke's place", {97}, 1, true},
    {"reading the 0 of a two-code keystroke frees its place", {0, 72}, 1, true},
    {"reading both codes frees one place", {0, 72}, 2, true},
};

class KeyBufferFull : public testing::TestWithParam<FullCase> {
protected:
    // The buffer is shared by the whole test program, so it is emptied on both sides of each case.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
};

TEST_P(KeyBufferFull, HoldsFifteenKeystrokesAndDropsTheNextWhole) {
    const FullCase& c = GetParam();
    for (std::size_t n = 0; n < kMaxKeystrokes; ++n) ASSERT_TRUE(PushKeystroke(c.keystroke)) << n;
    Codes expected;
    // A plain list of the codes serves as the model, and each Pop below takes the same code from
    // both.
    for (std::size_t n = 0; n < kMaxKeystrokes; ++n) expected.insert(expected.end(), c.keystroke.begin(), c.keystroke.end());
    for (int n = 0; n < c.codesRead; ++n) {
        ASSERT_EQ(Pop(), expected.front());
        expected.erase(expected.begin());
    }
    EXPECT_EQ(PushKeystroke(c.keystroke), c.lastAccepted);
    if (c.lastAccepted) expected.insert(expected.end(), c.keystroke.begin(), c.keystroke.end());
    // After one read of {0, 72}, the expected rest is a lone 72, the other full pairs, and then
    // the accepted pair.
    EXPECT_EQ(Drain(), expected) << "in order, and nothing of a dropped keystroke";
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyBufferFull, testing::ValuesIn(kFullCases),
                         [](const testing::TestParamInfo<FullCase>& info) {
                             std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores, so blanks
                             // and hyphens are replaced. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(KeyBuffer, ScriptCodesAreAllKeptAndClearEmptiesTheBuffer) {
    Clear();
    Codes typed;
    // Push reports no refusal, so a lost code would show only in the comparison after the loop.
    for (int n = 0; n < 40; ++n) {
        Push(static_cast<std::uint8_t>(n));
        typed.push_back(static_cast<std::uint8_t>(n));
    }
    EXPECT_EQ(Drain(), typed);

    for (std::size_t n = 0; n < kMaxKeystrokes; ++n) ASSERT_TRUE(PushKeystroke(Codes{0, 80}));
    Clear();
    EXPECT_TRUE(Empty());
    // Clear has to reset the count of keystrokes as well as the codes, or these pushes would be
    // refused although Empty() is true.
    for (std::size_t n = 0; n < kMaxKeystrokes; ++n) EXPECT_TRUE(PushKeystroke(Codes{27})) << "cleared places are free";
    EXPECT_FALSE(PushKeystroke(Codes{27}));
    Clear();
}

}  // namespace
}  // namespace platform::keys
