// The page's pure logic: browser key presses into the backends' logical keys, the PC
// keyboard's codes or the page's own actions; pointer events into the mouse driver's
// reports (a mouse's buttons, a finger's taps, holds and drags, the two-finger tap that is
// the right button, pinches); and canvas points.
#include "platform/web/page_logic.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace platform::web::page_logic {
namespace {

using picture::actions::Action;
using picture::actions::LetterPlace;
using picture::actions::LogicalKey;
using picture::actions::Place;

// --- Keys.

using Codes = std::vector<std::uint8_t>;

// Bits of one mask, so a row can hold several, as in Ctrl | Shift. The enum is unscoped, which
// lets the combined value go straight into the unsigned fields of the tables.
enum Mod : unsigned { None = 0, Ctrl = 1, Alt = 2, Shift = 4, Meta = 8 };

// Spreads the mask over the four booleans of KeyPress in the order ctrl, alt, shift, meta. They
// share one type, so a changed order would still compile and swap modifiers silently. AltGr has no
// bit of its own here: the rows that mean it give Ctrl | Alt.
KeyPress Press(const char* key, const char* code, unsigned modifiers) {
    return KeyPress{key, code, (modifiers & Ctrl) != 0, (modifiers & Alt) != 0, (modifiers & Shift) != 0,
                    (modifiers & Meta) != 0};
}

// What a key press gives: an action of the page's, or codes for the program (none when
// the key is nothing to it), and whether the browser's own action is suppressed.
struct KeyCase {
    // Becomes the test's name once its punctuation is replaced by underscores, so two names must
    // differ in a letter, a digit or their length: "Alt+=" and "Alt+-" alone would collide, and
    // GoogleTest refuses duplicates.
    const char* name;
    const char* key;
    // The physical place, named after the US layout, whatever the key types. The AZERTY rows
    // depend on the two differing: key "a" with code "KeyQ" gives 97, the letter typed, not the
    // letter of the place.
    const char* code;
    unsigned modifiers;
    Action action;
    // One byte for a character or control code, or a 0 followed by a second byte for keys that
    // type nothing, as {0, 72} for cursor up. Empty means that the program gets nothing.
    Codes codes;
    // Independent of the codes: F5 gives the program {0, 63} and still leaves the browser its
    // reload, so this is false there although the codes are not empty.
    bool suppressDefault;
};

// The Ctrl rows pin which of key and code decides. A Latin letter goes by what is typed: q on the
// A place gives 17, q being the 17th letter. Where the key types no Latin letter the place
// decides: Cyrillic ef on KeyA gives 1. Ctrl with Alt counts as AltGr, so it types its character
// instead of giving a control code or the page's Ctrl or Alt action.
const KeyCase kCases[] = {
    {"a letter", "a", "KeyA", None, Action::None, {97}, true},
    {"AZERTY a, on the Q place", "a", "KeyQ", None, Action::None, {97}, true},
    {"AZERTY q, on the A place", "q", "KeyA", None, Action::None, {113}, true},
    {"Shift+letter", "A", "KeyA", Shift, Action::None, {65}, true},
    {"space", " ", "Space", None, Action::None, {32}, true},
    {"digit", "7", "Digit7", None, Action::None, {55}, true},
    {"e acute in code page 437", "\xC3\xA9", "Digit2", None, Action::None, {130}, true},
    {"a character code page 437 lacks", "\xE2\x82\xAC", "KeyE", Ctrl | Alt, Action::None, {}, false},
    {"Enter", "Enter", "Enter", None, Action::None, {13}, true},
    {"keypad Enter", "Enter", "NumpadEnter", None, Action::None, {13}, true},
    {"Escape", "Escape", "Escape", None, Action::None, {27}, true},
    {"Backspace", "Backspace", "Backspace", None, Action::None, {8}, true},
    {"Tab", "Tab", "Tab", None, Action::None, {9}, true},
    {"Shift+Tab", "Tab", "Tab", Shift, Action::None, {0, 15}, true},
    {"cursor up", "ArrowUp", "ArrowUp", None, Action::None, {0, 72}, true},
    {"Shift+cursor down", "ArrowDown", "ArrowDown", Shift, Action::None, {0, 80}, true},
    {"Home", "Home", "Home", None, Action::None, {0, 71}, true},
    {"Delete", "Delete", "Delete", None, Action::None, {0, 83}, true},
    {"F1", "F1", "F1", None, Action::None, {0, 59}, true},
    {"F10", "F10", "F10", None, Action::None, {0, 68}, true},
    {"F5 reloads the page as well", "F5", "F5", None, Action::None, {0, 63}, false},
    {"F11 is still the browser's fullscreen", "F11", "F11", None, Action::None, {0, 133}, false},
    {"keypad 8 without Num Lock", "ArrowUp", "Numpad8", None, Action::None, {0, 72}, true},
    {"keypad 5 without Num Lock", "Clear", "Numpad5", None, Action::None, {0, 76}, true},
    {"keypad . without Num Lock", "Delete", "NumpadDecimal", None, Action::None, {0, 83}, true},
    {"keypad 8 with Num Lock types 8", "8", "Numpad8", None, Action::None, {56}, true},
    {"Ctrl+A", "a", "KeyA", Ctrl, Action::None, {1}, true},
    {"Ctrl+Shift+Z", "Z", "KeyZ", Ctrl | Shift, Action::None, {26}, true},
    {"Ctrl+C is code 3: nothing else ends a page", "c", "KeyC", Ctrl, Action::None, {3}, true},
    {"Ctrl+Q on AZERTY, on the A place", "q", "KeyA", Ctrl, Action::None, {17}, true},
    {"Ctrl+Cyrillic ef, on the A place", "\xD1\x84", "KeyA", Ctrl, Action::None, {1}, true},
    {"Ctrl+digit has no code", "1", "Digit1", Ctrl, Action::None, {}, false},
    {"Ctrl+S saves the pattern, no key for the program", "s", "KeyS", Ctrl, Action::SavePattern, {}, true},
    {"Ctrl+Shift+S too", "S", "KeyS", Ctrl | Shift, Action::SavePattern, {}, true},
    {"Ctrl+S by the place where the layout has no Latin letter", "\xD1\x8B", "KeyS", Ctrl, Action::SavePattern, {}, true},
    {"Ctrl+Alt+S (AltGr) types its character", "s", "KeyS", Ctrl | Alt, Action::None, {115}, true},
    {"Ctrl+V is the browser's paste, no key", "v", "KeyV", Ctrl, Action::None, {}, false},
    {"Ctrl+V on AZERTY too", "v", "KeyV", Ctrl | Shift, Action::None, {}, false},
    {"Ctrl+Alt (AltGr) types its character", "@", "Digit0", Ctrl | Alt, Action::None, {64}, true},
    {"Alt+letter types the letter", "x", "KeyX", Alt, Action::None, {120}, true},
    {"system key combinations stay the browser's", "r", "KeyR", Meta, Action::None, {}, false},
    {"a dead key gives nothing yet", "Dead", "BracketLeft", None, Action::None, {}, false},
    {"Shift alone", "Shift", "ShiftLeft", Shift, Action::None, {}, false},
    {"Control alone", "Control", "ControlRight", Ctrl, Action::None, {}, false},
    {"a key the PC did not have", "AudioVolumeUp", "AudioVolumeUp", None, Action::None, {}, false},
    {"F12 saves the picture", "F12", "F12", None, Action::SavePicture, {}, true},
    {"PrintScreen saves the picture", "PrintScreen", "PrintScreen", None, Action::SavePicture, {}, true},
    {"Alt+Enter switches fullscreen", "Enter", "Enter", Alt, Action::ToggleFullscreen, {}, true},
    {"Alt+Up doubles the speed", "ArrowUp", "ArrowUp", Alt, Action::Faster, {}, true},
    {"Alt+Down halves the speed", "ArrowDown", "ArrowDown", Alt, Action::Slower, {}, true},
    {"Alt+Shift+Down halves it too", "ArrowDown", "ArrowDown", Alt | Shift, Action::Slower, {}, true},
    {"Down alone is the PC's key", "ArrowDown", "ArrowDown", None, Action::None, {0, 80}, true},
    {"Ctrl+Alt+Up is the PC's key", "ArrowUp", "ArrowUp", Ctrl | Alt, Action::None, {0, 72}, true},
    {"Alt with the keypad's Down is the PC's key", "ArrowDown", "Numpad2", Alt, Action::None, {0, 80}, true},
    {"Alt+= magnifies", "=", "Equal", Alt, Action::ZoomIn, {}, true},
    {"Alt+= magnifies where Alt changes the character", "\xE2\x89\xA0", "Equal", Alt, Action::ZoomIn, {}, true},
    {"Alt+Shift+= (Alt++) magnifies", "+", "Equal", Alt | Shift, Action::ZoomIn, {}, true},
    {"Alt with the keypad's + magnifies", "+", "NumpadAdd", Alt, Action::ZoomIn, {}, true},
    {"Alt+= where = is elsewhere (AZERTY)", "=", "Slash", Alt, Action::ZoomIn, {}, true},
    {"Alt+- steps out", "-", "Minus", Alt, Action::ZoomOut, {}, true},
    {"Alt with the keypad's - steps out", "-", "NumpadSubtract", Alt, Action::ZoomOut, {}, true},
    {"Alt+0 goes back to 1x", "0", "Digit0", Alt, Action::ZoomWhole, {}, true},
    {"Alt with the keypad's 0 too", "Insert", "Numpad0", Alt, Action::ZoomWhole, {}, true},
    {"= without Alt is the program's", "=", "Equal", None, Action::None, {61}, true},
    {"0 without Alt is the program's", "0", "Digit0", None, Action::None, {48}, true},
    {"Ctrl+Alt+0 (AltGr) types its character", "@", "Digit0", Ctrl | Alt, Action::None, {64}, true},
    {"Alt+Right steps", "ArrowRight", "ArrowRight", Alt, Action::Step, {}, true},
    {"Right alone is the PC's key", "ArrowRight", "ArrowRight", None, Action::None, {0, 77}, true},
    {"Ctrl+R resets, and the browser does not reload", "r", "KeyR", Ctrl, Action::Reset, {}, true},
    {"Ctrl+Shift+R resets too", "R", "KeyR", Ctrl | Shift, Action::Reset, {}, true},
    {"Ctrl+5 fills at random, and the browser keeps its tab", "5", "Digit5", Ctrl, Action::RandomFill, {}, true},
    {"Ctrl with the keypad's 5 is nothing", "5", "Numpad5", Ctrl, Action::None, {}, false},
};

class KeyEvents : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyEvents, GiveThePcCodesOrThePagesAction) {
    const KeyCase& c = GetParam();
    KeyOutcome outcome = ForKey(Press(c.key, c.code, c.modifiers));
    // Both sides are cast to int so that a failure prints two numbers to look up in the enum; a
    // scoped enum has no printed form of its own.
    EXPECT_EQ(static_cast<int>(outcome.action), static_cast<int>(c.action));
    EXPECT_EQ(outcome.codes, c.codes);
    EXPECT_EQ(outcome.suppressDefault, c.suppressDefault);
    // ForKey must already have dropped the actions that the page leaves to others, so whatever
    // action comes out of it has to be one that PageTakes accepts.
    if (outcome.action != Action::None) {
        EXPECT_TRUE(PageTakes(outcome.action)) << "only actions the page takes";
    }
}

// One test for each row of kCases, named after the row, so that a failing key press can be run
// alone with a filter.
INSTANTIATE_TEST_SUITE_P(Keys, KeyEvents, testing::ValuesIn(kCases), [](const testing::TestParamInfo<KeyCase>& info) {
    std::string name;
    // Test names may hold letters, digits and underscores, so "Ctrl+A" becomes "Ctrl_A". The cast
    // matters because isalnum is undefined for a negative char, which a byte above 127 is where
    // char is signed.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// The same physical presses as the window's own test of its translation, row for row:
// under a US (QWERTY) and a French (AZERTY) layout and on the keypad, the DOM's key, code
// and modifiers, the logical key they make and the table's action for it. The table's
// action is not always the page's: the page takes every one but Ctrl+V's paste (the
// browser's own paste event brings the text) and Ctrl+C's end (nothing ends a page, so
// Ctrl+C stays the program's code 3).
struct Translation {
    const char* layout;
    const char* what;
    const char* key;
    const char* code;
    unsigned modifiers;
    // Place::Other stands for a place that the action table does not name. The keypad's 8 without
    // Num Lock has the key "ArrowUp" but the place Other, which is why Alt with it is not Faster.
    Place place;
    // The character typed, or 0 for a key with a name instead of one, such as Enter or ArrowUp.
    char32_t character;
    Action action;
};

// Place and character can each lead to an action. On AZERTY, Alt at Digit0 types an a with a grave
// accent and still gives ZoomWhole, by its place; Alt at Digit6 has the place Other and gives
// ZoomOut, by the minus it types.
const Translation kTranslations[] = {
    {"QWERTY", "Alt+Enter", "Enter", "Enter", Alt, Place::Enter, 0, Action::ToggleFullscreen},
    {"keypad", "Alt+keypad Enter", "Enter", "NumpadEnter", Alt, Place::NumpadEnter, 0, Action::ToggleFullscreen},
    {"QWERTY", "F12", "F12", "F12", None, Place::F12, 0, Action::SavePicture},
    {"QWERTY", "PrintScreen", "PrintScreen", "PrintScreen", None, Place::PrintScreen, 0, Action::SavePicture},
    {"QWERTY", "Alt+Up", "ArrowUp", "ArrowUp", Alt, Place::ArrowUp, 0, Action::Faster},
    {"QWERTY", "Alt+Down", "ArrowDown", "ArrowDown", Alt, Place::ArrowDown, 0, Action::Slower},
    {"keypad", "Alt+keypad 8 without Num Lock", "ArrowUp", "Numpad8", Alt, Place::Other, 0, Action::None},
    {"QWERTY", "Alt+=", "=", "Equal", Alt, Place::Equal, U'=', Action::ZoomIn},
    {"QWERTY", "Alt+Shift+=", "+", "Equal", Alt | Shift, Place::Equal, U'+', Action::ZoomIn},
    {"keypad", "Alt+keypad +", "+", "NumpadAdd", Alt, Place::NumpadAdd, U'+', Action::ZoomIn},
    {"QWERTY", "Alt+-", "-", "Minus", Alt, Place::Minus, U'-', Action::ZoomOut},
    {"keypad", "Alt+keypad -", "-", "NumpadSubtract", Alt, Place::NumpadSubtract, U'-', Action::ZoomOut},
    {"QWERTY", "Alt+0", "0", "Digit0", Alt, Place::Digit0, U'0', Action::ZoomWhole},
    {"keypad", "Alt+keypad 0", "0", "Numpad0", Alt, Place::Numpad0, U'0', Action::ZoomWhole},
    {"QWERTY", "Ctrl+S", "s", "KeyS", Ctrl, LetterPlace('s'), U's', Action::SavePattern},
    {"QWERTY", "Ctrl+V", "v", "KeyV", Ctrl, LetterPlace('v'), U'v', Action::PastePattern},  // not the page's
    {"QWERTY", "Ctrl+C", "c", "KeyC", Ctrl, LetterPlace('c'), U'c', Action::EndProgram},    // not the page's
    {"QWERTY", "Ctrl+A", "a", "KeyA", Ctrl, LetterPlace('a'), U'a', Action::None},
    {"AZERTY", "Ctrl at QWERTY's Q place", "a", "KeyQ", Ctrl, LetterPlace('q'), U'a', Action::None},
    {"AZERTY", "Ctrl at the S place", "s", "KeyS", Ctrl, LetterPlace('s'), U's', Action::SavePattern},
    {"AZERTY", "Alt at the Digit0 place", "\xC3\xA0", "Digit0", Alt, Place::Digit0, U'\u00e0', Action::ZoomWhole},
    {"AZERTY", "Alt at the Digit6 place", "-", "Digit6", Alt, Place::Other, U'-', Action::ZoomOut},
    {"QWERTY", "Alt+Right", "ArrowRight", "ArrowRight", Alt, Place::ArrowRight, 0, Action::Step},
    {"AZERTY", "Alt+Right", "ArrowRight", "ArrowRight", Alt, Place::ArrowRight, 0, Action::Step},
    {"keypad", "Alt+keypad 6 without Num Lock", "ArrowRight", "Numpad6", Alt, Place::Other, 0, Action::None},
    {"QWERTY", "Ctrl+R", "r", "KeyR", Ctrl, LetterPlace('r'), U'r', Action::Reset},
    {"AZERTY", "Ctrl+R", "r", "KeyR", Ctrl, LetterPlace('r'), U'r', Action::Reset},
    {"QWERTY", "Ctrl+5 on the main row", "5", "Digit5", Ctrl, Place::Digit5, U'5', Action::RandomFill},
    {"AZERTY", "Ctrl+5 on the main row, which types (", "(", "Digit5", Ctrl, Place::Digit5, U'(', Action::RandomFill},
    {"keypad", "Ctrl+keypad 5 with Num Lock", "5", "Numpad5", Ctrl, Place::Other, U'5', Action::None},
    {"keypad", "Ctrl+keypad 5 without Num Lock", "Clear", "Numpad5", Ctrl, Place::Other, 0, Action::None},
};

TEST(KeyTranslation, TheSamePressesUnderEachLayoutGiveTheLogicalKeyAndTheTablesAction) {
    for (const Translation& t : kTranslations) {
        // All rows run in one test and a failed expectation does not stop the loop, so the trace
        // is what tells which layout and press a failure belongs to.
        SCOPED_TRACE(std::string(t.layout) + ": " + t.what);
        const KeyPress press = Press(t.key, t.code, t.modifiers);
        const LogicalKey logical = LogicalKeyFor(press);
        EXPECT_EQ(static_cast<int>(logical.place), static_cast<int>(t.place));
        EXPECT_EQ(static_cast<std::uint32_t>(logical.character), static_cast<std::uint32_t>(t.character));
        EXPECT_EQ(logical.ctrl, (t.modifiers & Ctrl) != 0);
        EXPECT_EQ(logical.alt, (t.modifiers & Alt) != 0);
        EXPECT_EQ(logical.shift, (t.modifiers & Shift) != 0);
        // No row presses Ctrl together with Alt, nor Meta, so these two flags must stay false
        // throughout.
        EXPECT_FALSE(logical.altGr);
        EXPECT_FALSE(logical.meta);
        EXPECT_EQ(static_cast<int>(picture::actions::ActionFor(logical)), static_cast<int>(t.action));
        // What the page then does: the action, or the program's codes.
        const KeyOutcome outcome = ForKey(press);
        // True for Action::None as well, which is why the next check excludes None separately. For
        // PastePattern it is false, so PageTakes must refuse the action and ForKey must give None
        // in its place.
        const bool taken = t.action != Action::PastePattern && t.action != Action::EndProgram;
        EXPECT_EQ(PageTakes(t.action), taken && t.action != Action::None);
        EXPECT_EQ(static_cast<int>(outcome.action), static_cast<int>(taken ? t.action : Action::None));
    }
    // The two the page leaves: the paste to the browser, Ctrl+C to the program.
    EXPECT_EQ(ForKey(Press("v", "KeyV", Ctrl)).codes, Codes{});
    // If the default were suppressed, the browser would send no paste event, and the text would
    // not arrive.
    EXPECT_FALSE(ForKey(Press("v", "KeyV", Ctrl)).suppressDefault);
    EXPECT_EQ(ForKey(Press("c", "KeyC", Ctrl)).codes, Codes{3});
}

TEST(KeyTranslation, NamesTheKeysACodeLeavesOut) {
    // Some keyboards (virtual ones) give Enter and PrintScreen without their place.
    EXPECT_EQ(static_cast<int>(LogicalKeyFor(Press("Enter", "", Alt)).place), static_cast<int>(Place::Enter));
    // With an empty code the place has to come from the key's name; without that fallback
    // PrintScreen on such a keyboard would save no picture.
    EXPECT_EQ(static_cast<int>(LogicalKeyFor(Press("PrintScreen", "", None)).place),
              static_cast<int>(Place::PrintScreen));
    // "Dead" is the DOM's name for a key that waits for the next one. It must not be read as text,
    // or its first letter would pass for a typed D.
    EXPECT_EQ(static_cast<int>(LogicalKeyFor(Press("Dead", "BracketLeft", None)).character), 0) << "no character";
    // The place follows the code and not the letter: z typed at KeyW, as on AZERTY, is the place
    // of w.
    EXPECT_EQ(static_cast<int>(LogicalKeyFor(Press("z", "KeyW", None)).place), static_cast<int>(LetterPlace('w')));
}

// --- Pointers.

constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

// The two button arguments count differently, as in the DOM: button is the one that changed, 0 for
// left, 2 for right and -1 for none, while buttons is the mask of those held after the event, 1
// for left and 2 for right. A right press is therefore 2 with kRight, but a left press is 0 with
// kLeft.
PointerEvent Mouse(Phase phase, double x, double y, int button, unsigned buttons, double t = 0) {
    return PointerEvent{phase, false, 1, x, y, button, buttons, t};
}
// A finger brings no button of its own (-1 and an empty mask), so the buttons in the reports come
// from the times, moves and number of fingers alone. The id tells the fingers of a pair apart.
PointerEvent Finger(Phase phase, int id, double x, double y, double t) { return PointerEvent{phase, true, id, x, y, -1, 0, t}; }

// The pointer state belongs to the module and not to an object, so it outlives a test. Resetting
// before and after keeps a held button, a waiting tap or an untaken pinch from leaking into the
// next test or out of this one.
class PointerInput : public testing::Test {
protected:
    void SetUp() override { ResetPointers(); }
    void TearDown() override { ResetPointers(); }
    // The buttons of successive reports at the given times.
    static std::vector<int> Buttons(std::initializer_list<double> times) {
        // Reading is not neutral: a report can use up a click or tap that was waiting. The times
        // must therefore be given in ascending order, and calling this twice does not give the
        // same answer twice.
        std::vector<int> buttons;
        for (double t : times) buttons.push_back(ReadPointer(t).buttons);
        return buttons;
    }
};

TEST_F(PointerInput, AMouseReportsWhereItIsAndTheButtonsItHolds) {
    HandlePointer(Mouse(Phase::Move, 12.5, 40, -1, 0));
    PointerReport report = ReadPointer(0);
    EXPECT_EQ(report.x, 12.5);
    EXPECT_EQ(report.y, 40);
    EXPECT_EQ(report.buttons, 0);
    HandlePointer(Mouse(Phase::Down, 13, 41, 2, kRight));
    EXPECT_EQ(Buttons({1, 2}), (std::vector<int>{kRight, kRight})) << "held";
    // The DOM sends a move, with no changed button, when a second button goes down while one is
    // held, so the mask has to be read on moves too.
    HandlePointer(Mouse(Phase::Move, 13, 41, -1, kRight | kMiddle));  // a second button joins
    EXPECT_EQ(ReadPointer(3).buttons, kRight | kMiddle);
    // The event names the right button alone, but its mask is empty, so the middle button must be
    // gone from the report as well.
    HandlePointer(Mouse(Phase::Up, 13, 41, 2, 0));
    EXPECT_EQ(Buttons({4}), (std::vector<int>{0}));
}

TEST_F(PointerInput, AMouseClickBetweenTwoReportsIsReportedOnce) {
    HandlePointer(Mouse(Phase::Move, 5, 5, -1, 0));
    ReadPointer(0);
    HandlePointer(Mouse(Phase::Down, 5, 5, 0, kLeft));
    HandlePointer(Mouse(Phase::Up, 5, 5, 0, 0));
    // At the first report the mask is already empty; the press shows because it was kept for that
    // report. A reader of the current mask alone would lose any click shorter than the time
    // between two reports.
    EXPECT_EQ(Buttons({1, 2}), (std::vector<int>{kLeft, 0}));
    HandlePointer(Mouse(Phase::Down, 5, 5, 0, kLeft));
    HandlePointer(Mouse(Phase::Cancel, 5, 5, -1, 0));
    EXPECT_EQ(Buttons({3, 4}), (std::vector<int>{kLeft, 0})) << "a cancelled press still happened";
}

TEST_F(PointerInput, AFingerHeldStillBecomesTheLeftButtonAfterAWhile) {
    HandlePointer(Finger(Phase::Down, 7, 30, 20, 1000));
    // An ASSERT and not an EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(NextFingerDecision());
    EXPECT_EQ(*NextFingerDecision(), 1000 + kSecondFingerMs);
    PointerReport first = ReadPointer(1010);
    EXPECT_EQ(first.x, 30);
    EXPECT_EQ(first.y, 20);
    EXPECT_EQ(first.buttons, 0) << "not yet: a second finger may follow";
    // The deadline itself counts as passed: the report at exactly 1000 + kSecondFingerMs has the
    // button. The fixed times of this test need that wait to be longer than 10 ms and at most 200
    // ms.
    EXPECT_EQ(Buttons({1000 + kSecondFingerMs, 1200, 1300}), (std::vector<int>{kLeft, kLeft, kLeft}));
    // Once the finger has become the left button nothing is left to decide, so there is no time to
    // wake up for.
    EXPECT_FALSE(NextFingerDecision());
    HandlePointer(Finger(Phase::Up, 7, 30, 20, 1400));
    EXPECT_EQ(Buttons({1410}), (std::vector<int>{0}));
}

TEST_F(PointerInput, AMovingFingerIsTheLeftButtonAtOnceAndDrags) {
    HandlePointer(Finger(Phase::Down, 3, 100, 100, 0));
    ReadPointer(1);
    // Half the slop is within the tolerance, and at 11 ms the wait for a second finger is still
    // on, so neither reason for a press holds yet. The move below, twice the slop, supplies the
    // first.
    HandlePointer(Finger(Phase::Move, 3, 100 + kTouchMoveSlop / 2, 100, 10));
    EXPECT_EQ(ReadPointer(11).buttons, 0) << "a finger may wander a little and still tap";
    HandlePointer(Finger(Phase::Move, 3, 100 + 2 * kTouchMoveSlop, 100, 20));
    PointerReport dragging = ReadPointer(21);
    EXPECT_EQ(dragging.buttons, kLeft);
    // The pointer goes to the finger's own place; the slop delays the press but is not subtracted
    // from the position.
    EXPECT_EQ(dragging.x, 100 + 2 * kTouchMoveSlop);
    // No move to 150, 120 came before, so the release has to update the position by itself, or the
    // drag would end where the last move was.
    HandlePointer(Finger(Phase::Up, 3, 150, 120, 60));
    PointerReport released = ReadPointer(61);
    EXPECT_EQ(released.buttons, 0);
    EXPECT_EQ(released.x, 150);
    EXPECT_EQ(released.y, 120);
}

TEST_F(PointerInput, ATapIsAPressKeptUntilAReportShowsThePointerAtRestThere) {
    HandlePointer(Finger(Phase::Down, 1, 64, 48, 0));
    HandlePointer(Finger(Phase::Up, 1, 64, 48, 40));
    // The first report moves the pointer to the finger; the program acts on a press only
    // at rest, so the next report still has it, and the one after that no longer.
    std::vector<PointerReport> reports{ReadPointer(45), ReadPointer(50), ReadPointer(55)};
    // The reports in a braced list are made from left to right, so index 0 is surely the one at 45
    // ms.
    EXPECT_EQ(reports[0].x, 64);
    EXPECT_EQ(reports[0].buttons, kLeft);
    EXPECT_EQ(reports[1].buttons, kLeft);
    EXPECT_EQ(reports[2].buttons, 0);

    // A tap at the place the pointer already was is one report long.
    HandlePointer(Finger(Phase::Down, 2, 64, 48, 100));
    HandlePointer(Finger(Phase::Up, 2, 64, 48, 130));
    // The reports above left the pointer at 64, 48, so the first report after this tap already
    // finds it at rest and the press ends with it.
    EXPECT_EQ(Buttons({135, 140}), (std::vector<int>{kLeft, 0}));

    // A touch the browser takes back is no tap.
    HandlePointer(Finger(Phase::Down, 3, 64, 48, 200));
    HandlePointer(Finger(Phase::Cancel, 3, 64, 48, 230));
    // The finger was taken back 30 ms after landing, before it had become a press, so there is
    // nothing to report. A mouse differs: its button was really down, and a cancelled press is
    // still shown once.
    EXPECT_EQ(Buttons({235, 240}), (std::vector<int>{0, 0}));
}

struct TwoFingerCase {
    const char* name;
    double secondLandsAt;  // after the first, ms
    // Counted from the first finger's landing, like secondLandsAt. The first finger lifts at this
    // time and the second 5 ms later.
    double bothLiftAt;
    std::vector<int> buttonsWhileDown;  // reports at 5 ms and just before lifting
    std::vector<int> buttonsAfter;      // two reports after lifting
};

// The fixture is derived from PointerInput for its resets, and takes its parameter through
// WithParamInterface because TestWithParam would bring in a second testing::Test base.
class TwoFingers : public PointerInput, public testing::WithParamInterface<TwoFingerCase> {};

TEST_P(TwoFingers, TapTogetherForTheRightButton) {
    const TwoFingerCase& c = GetParam();
    HandlePointer(Finger(Phase::Down, 1, 10, 10, 0));
    HandlePointer(Finger(Phase::Down, 2, 60, 10, c.secondLandsAt));
    // Must be read before the lifts are handed in, since events and reports act on the same state
    // in the order of the calls.
    std::vector<int> whileDown = Buttons({c.secondLandsAt + 5, c.bothLiftAt - 1});
    HandlePointer(Finger(Phase::Up, 1, 10, 10, c.bothLiftAt));
    HandlePointer(Finger(Phase::Up, 2, 60, 10, c.bothLiftAt + 5));
    EXPECT_EQ(whileDown, c.buttonsWhileDown);
    // Two lifts, 5 ms apart, make one right press. It lasts a single report because the reports
    // while the fingers were down had already brought the pointer to rest at 10, 10.
    EXPECT_EQ(Buttons({c.bothLiftAt + 10, c.bothLiftAt + 20}), c.buttonsAfter);
    EXPECT_EQ(ReadPointer(c.bothLiftAt + 30).x, 10) << "the first finger is the pointer";
}

// How long the pair stays down makes no difference: lifted at 80 ms or at 600 ms, it is the right
// button. What counts is that the second finger lands within the wait; 50 ms after it, the first
// finger is already the left button and stays so until it lifts.
INSTANTIATE_TEST_SUITE_P(
    Timing, TwoFingers,
    testing::Values(TwoFingerCase{"quick_tap", 30, 80, {0, 0}, {kRight, 0}},
                    TwoFingerCase{"held_together", 30, 600, {0, 0}, {kRight, 0}},
                    TwoFingerCase{"second_finger_too_late_is_no_right_button", kSecondFingerMs + 50, 600,
                                  {kLeft, kLeft}, {0, 0}}),
    [](const testing::TestParamInfo<TwoFingerCase>& info) { return std::string(info.param.name); });

TEST_F(PointerInput, AQuickTwoFingerTapBetweenTwoReportsIsStillTheRightButton) {
    HandlePointer(Finger(Phase::Down, 1, 10, 10, 0));
    HandlePointer(Finger(Phase::Down, 2, 60, 10, 20));
    // The second finger lifts first here, the reverse of the cases above, so the order of lifting
    // must not matter.
    HandlePointer(Finger(Phase::Up, 2, 60, 10, 40));
    HandlePointer(Finger(Phase::Up, 1, 10, 10, 45));
    // Kept until a report finds the pointer at rest: the first is the first of all.
    EXPECT_EQ(Buttons({50, 60, 70}), (std::vector<int>{kRight, kRight, 0}));
}

struct PinchCase {
    const char* name;
    std::vector<double> distances;       // the second finger's moves, as its distance from the first
    std::vector<int> stepsAfterEach;     // what TakePinch gives after each move (0: nothing)
    // kRight where the fingers stayed within the slop, so that the pair was still a tap, and 0
    // once it has pinched.
    int buttonsAfterLifting;             // the report after both have lifted
};

class Pinches : public PointerInput, public testing::WithParamInterface<PinchCase> {};

TEST_P(Pinches, StepTheMagnifierAndPressNothing) {
    const PinchCase& c = GetParam();
    HandlePointer(Finger(Phase::Down, 1, 100, 50, 0));
    HandlePointer(Finger(Phase::Down, 2, 200, 50, 20));  // 100 CSS pixels apart
    EXPECT_EQ(ReadPointer(25).buttons, 0) << "nothing pressed while the pair is down";
    std::vector<int> steps;
    double t = 30;
    for (double distance : c.distances) {
        // The second finger is placed at 100 + distance on the same row as the first, so distance
        // is exactly the gap between them. The clock advances inside the call, and the report
        // below uses the new time.
        HandlePointer(Finger(Phase::Move, 2, 100 + distance, 50, t += 10));
        std::optional<Pinch> pinch = TakePinch();
        steps.push_back(pinch ? pinch->steps : 0);
        if (pinch) {
            // With the fingers at 100 and 100 + distance the midpoint is 100 + distance / 2, so a
            // gap of 130 gives 165.
            EXPECT_EQ(pinch->x, 100 + distance / 2) << "around the fingers' midpoint";
            EXPECT_EQ(pinch->y, 50);
        }
        EXPECT_EQ(ReadPointer(t + 1).buttons, 0) << "nothing pressed while pinching";
    }
    EXPECT_EQ(steps, c.stepsAfterEach);
    // The pointer stays on the first finger's landing place, 100, and not on the midpoint that the
    // pinch gives.
    EXPECT_EQ(ReadPointer(t + 2).x, 100) << "a pair's moves leave the pointer where it was";
    // The finger lifts at its last distance, so that the lift itself adds no movement. This needs
    // a case to have at least one distance.
    HandlePointer(Finger(Phase::Up, 2, 100 + c.distances.back(), 50, t + 10));
    HandlePointer(Finger(Phase::Up, 1, 100, 50, t + 15));
    EXPECT_EQ(ReadPointer(t + 20).buttons, c.buttonsAfterLifting);
    EXPECT_EQ(ReadPointer(t + 30).buttons, 0);
    EXPECT_FALSE(TakePinch());
}

// The fingers start 100 apart. The first step comes at a change of 25: 124 gives nothing, 125
// gives 1. After that the gap at the last step is the measure, and the next step needs one and a
// half times it or its inverse: from 130 that is 195, so 190 is too little and 196 steps, then
// 294, between 290 and 295. Inwards, 130 / 1.5 is about 86.7, so 100 gives nothing and 86 gives
// -1.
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
    HandlePointer(Finger(Phase::Down, 1, 100, 50, 0));
    HandlePointer(Finger(Phase::Move, 1, 160, 50, 200));  // one finger: a drag, no pinch
    EXPECT_FALSE(TakePinch());
    // PointerAt gives the place straight after the event, with no report read in between.
    EXPECT_EQ(PointerAt().x, 160);
    EXPECT_EQ(PointerAt().y, 50);
}

// A run's wait ends on the left button: LeftHeld says what the next report's bit 0 will
// be, and leaves that report as it would have been.
TEST_F(PointerInput, LeftHeldForetellsTheNextReportsLeftButtonAndChangesNothing) {
    struct Case {
        const char* name;
        std::vector<PointerEvent> events;
        double at;
        bool held;
    };
    // The times sit on the edges of the wait: at half of kSecondFingerMs a lone finger is not yet
    // the button, at the full time it is. Two fingers stay false even at 300 ms, since a pair does
    // not become the left button by being held.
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
        // All cases share one test, so the fixture's reset covers the first alone; without this
        // one a held button would carry over into the next case.
        ResetPointers();
        // Gives each case a report to come after, so that a click handed in below is one made
        // since the last report.
        ReadPointer(0);
        for (const PointerEvent& e : c.events) HandlePointer(e);
        EXPECT_EQ(LeftHeld(c.at), c.held) << c.name;
        // Asking must not use up a waiting click or tap. If it did, the second answer would be
        // false for a left click already released.
        EXPECT_EQ(LeftHeld(c.at), c.held) << c.name << ", asked again";
        // Comes last because reading the report does use up a waiting click. The mask picks out
        // the left button, so the right button's case compares as false.
        EXPECT_EQ((ReadPointer(c.at).buttons & kLeft) != 0, c.held) << c.name << ": the report that follows";
    }
}


// --- The canvas.

TEST(Canvas, HasADevicePixelForEveryDevicePixelAndPointsAtTheirCentres) {
    // The size is rounded to whole pixels: 400.4 * 2 is 800.8, which gives 801, where cutting off
    // the fraction would leave the canvas a device pixel short.
    EXPECT_EQ(DevicePixels({400.4, 300}, 2).width, 801);
    EXPECT_EQ(DevicePixels({400.4, 300}, 2).height, 600);
    // The canvas has two pixels for each CSS pixel here. 10.3 becomes 20.6, which lies in pixel 20
    // with its centre at 20.5; 20.9 becomes 41.8, in pixel 41 with its centre at 41.5.
    const picture::view::Point point = CanvasPoint(10.3, 20.9, {400, 300}, {800, 600});
    EXPECT_EQ(point.x, 20.5);
    EXPECT_EQ(point.y, 41.5);
    // With a width of 0 there is no scale to divide by, so the point must come out as 0 and not as
    // a NaN or an infinity.
    EXPECT_EQ(CanvasPoint(10, 10, {0, 0}, {0, 0}).x, 0) << "no canvas yet";
}

}  // namespace
}  // namespace platform::web::page_logic
