/*
 * Replays recorded input sequences (keysyms, mouse buttons, server times and positions) through
 * GestureDetector, one event at a time, under given settings. It records the index and action of
 * every event for which feed returns an action, and compares that list with the expected one. The
 * helpers build events, settings and expected actions, and the table is run as one parameterized
 * test per case.
 */
#include "helper/gestureDetector.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <functional>
#include <ostream>
#include <vector>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace mivo {

// Lives in namespace mivo so gtest finds it for GestureAction; it prints every field compared,
// with capture shown as its integer value.
void PrintTo(const GestureAction& action, std::ostream* os)
{
    *os << action.caption.toStdString() << " capture=" << static_cast<int>(action.capture)
        << " delay=" << action.delayMs << " fresh=" << action.freshOnly
        << " since=" << action.since;
}

} // namespace mivo

namespace {

using Kind = InputEvent::Kind;

// Key events carry the keysym in code; button events carry the button number and a position that
// defaults to (100, 100), so clicks compare equal in place unless positions are given.
InputEvent keyDown(quint32 keysym, quint32 time)
{
    return {.kind = Kind::KeyDown, .code = keysym, .time = time};
}
InputEvent keyUp(quint32 keysym, quint32 time)
{
    return {.kind = Kind::KeyUp, .code = keysym, .time = time};
}
InputEvent buttonDown(quint32 button, quint32 time, int x = 100, int y = 100)
{
    return {.kind = Kind::ButtonDown, .code = button, .time = time, .x = x, .y = y};
}
InputEvent buttonUp(quint32 button, quint32 time, int x = 100, int y = 100)
{
    return {.kind = Kind::ButtonUp, .code = button, .time = time, .x = x, .y = y};
}

// Ctrl (left) pressed at `down` and released at `up`.
std::vector<InputEvent> tap(quint32 keysym, quint32 down, quint32 up)
{
    return {keyDown(keysym, down), keyUp(keysym, up)};
}

// Concatenates the parts in order, so fired indexes count across all of them.
std::vector<InputEvent> join(std::initializer_list<std::vector<InputEvent>> parts)
{
    std::vector<InputEvent> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Left-side keys; the right Ctrl is written directly where the cases need it.
constexpr quint32 kCtrl = XK_Control_L;
constexpr quint32 kShift = XK_Shift_L;
constexpr quint32 kAlt = XK_Alt_L;

// Keyboard gestures capture primary or clipboard, the Ctrl + right-click lookup captures primary
// only, and the input box leaves capture at its default.
const GestureAction kQuickKeys{.caption = u"Quick"_s, .capture = Capture::PrimaryOrClipboard};
const GestureAction kMultiKeys{.caption = u"Multi"_s, .capture = Capture::PrimaryOrClipboard};
const GestureAction kQuickRightClick{.caption = u"Quick"_s, .capture = Capture::Primary};
const GestureAction kMini{.caption = u"Mini"_s, .capture = Capture::PrimaryOrClipboard};
const GestureAction kShowInput{.caption = u"ShowInput"_s};

// The expected double-click action is delayed by kSelectionDelayMs, limited to a fresh selection,
// and stamped with the server time of the first press.
GestureAction doubleClickSince(quint32 since)
{
    return {.caption = u"Quick"_s,
            .capture = Capture::Primary,
            .delayMs = GestureDetector::kSelectionDelayMs,
            .freshOnly = true,
            .since = since};
}
// A drag selection expects the same action as a double click, but with the "Select" caption.
GestureAction selectSince(quint32 since)
{
    GestureAction action = doubleClickSince(since);
    action.caption = u"Select"_s;
    return action;
}

// Every gesture on, Shift twice for the quick-lookup key.
GestureSettings allOn(const std::function<void(GestureSettings&)>& change = {})
{
    // Per the cases below, keyToggle 1 is Shift twice and 2 is F9, mivoToggle 3 is Alt+Space and 4
    // is F10, and miniToggle 5 is Ctrl+` and 6 is Alt+F9.
    GestureSettings s{.hotKeyEnabled = true,
                      .doubleCtrl = true,
                      .ctrlRightClick = true,
                      .doubleClick = true,
                      .selection = true,
                      .keyToggle = 1,
                      .mivoToggle = 3,
                      .miniToggle = 5};
    // The change runs after the defaults, so a case overrides only the fields it sets.
    if (change)
        change(s);
    return s;
}

struct Fired
{
    // The index identifies the event that fired, pinning the moment of firing as well as the
    // action.
    size_t index; // the event that fired the action
    GestureAction action;
    bool operator==(const Fired&) const = default;
};

void PrintTo(const Fired& fired, std::ostream* os)
{
    *os << "#" << fired.index << ' ';
    PrintTo(fired.action, os);
}

struct Case
{
    const char* name;
    GestureSettings settings;
    std::vector<InputEvent> events;
    std::vector<Fired> expected;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<Case>& cases()
{
    // Built once and returned by reference for ValuesIn. The timings show that a second Ctrl press
    // 400 ms after the first release fires but 401 ms does not, and that a tap held 351 ms cancels
    // the gesture. In the wrap case the gap from 0xffffff50 to 0x40 is 0xB0 + 0x40 = 240 ms, so
    // the 32-bit server time is compared modulo wrap-around. Repeated presses, or release/press
    // pairs 0 or 2 ms apart, continue one hold, which never counts as a tap.
    static const std::vector<Case> table = {
        // --- Ctrl twice: timing ---
        {"ctrl twice", allOn(), join({tap(kCtrl, 0, 80), tap(kCtrl, 200, 280)}), {{3, kQuickKeys}}},
        {"ctrl twice, left then right",
         allOn(),
         join({tap(kCtrl, 0, 80), tap(XK_Control_R, 200, 280)}),
         {{3, kQuickKeys}}},
        {"right ctrl twice: every unknown word",
         allOn(),
         join({tap(XK_Control_R, 0, 80), tap(XK_Control_R, 200, 280)}),
         {{3, kMultiKeys}}},
        {"right then left ctrl",
         allOn(),
         join({tap(XK_Control_R, 0, 80), tap(kCtrl, 200, 280)}),
         {{3, kQuickKeys}}},
        {"second press 400 ms after the first release",
         allOn(),
         join({tap(kCtrl, 0, 80), tap(kCtrl, 480, 560)}),
         {{3, kQuickKeys}}},
        {"second press 401 ms after", allOn(), join({tap(kCtrl, 0, 80), tap(kCtrl, 481, 560)}), {}},
        {"three slow taps, the last two in time",
         allOn(),
         join({tap(kCtrl, 0, 80), tap(kCtrl, 1000, 1080), tap(kCtrl, 1300, 1380)}),
         {{5, kQuickKeys}}},
        {"first tap held 351 ms", allOn(), join({tap(kCtrl, 0, 351), tap(kCtrl, 500, 580)}), {}},
        {"second tap held 351 ms", allOn(), join({tap(kCtrl, 0, 80), tap(kCtrl, 200, 551)}), {}},
        {"server time wraps between the taps",
         allOn(),
         join({tap(kCtrl, 0xffffff00u, 0xffffff50u), tap(kCtrl, 0x40, 0x90)}),
         {{3, kQuickKeys}}},
        // --- Ctrl twice: other keys and buttons ---
        {"Ctrl+C between the two presses",
         allOn(),
         join({tap(kCtrl, 0, 80),
               {keyDown(kCtrl, 200), keyDown(XK_c, 220), keyUp(XK_c, 260), keyUp(kCtrl, 280)}}),
         {}},
        {"Ctrl+C, then Ctrl twice",
         allOn(),
         join({{keyDown(kCtrl, 0), keyDown(XK_c, 30), keyUp(XK_c, 60), keyUp(kCtrl, 80)},
               tap(kCtrl, 300, 380),
               tap(kCtrl, 500, 580)}),
         {{7, kQuickKeys}}},
        {"Ctrl, then Ctrl+Shift",
         allOn(),
         join({tap(kCtrl, 0, 80),
               {keyDown(kShift, 150), keyDown(kCtrl, 200), keyUp(kCtrl, 280), keyUp(kShift, 300)}}),
         {}},
        {"Shift pressed during the second Ctrl",
         allOn(),
         join({tap(kCtrl, 0, 80),
               {keyDown(kCtrl, 200), keyDown(kShift, 220), keyUp(kShift, 240), keyUp(kCtrl, 280)}}),
         {}},
        {"a click between the taps",
         allOn(),
         join({tap(kCtrl, 0, 80), {buttonDown(1, 120), buttonUp(1, 140)}, tap(kCtrl, 200, 280)}),
         {}},
        // --- Ctrl twice: auto-repeat ---
        {"held Ctrl repeating presses, then one tap",
         allOn(),
         join({{keyDown(kCtrl, 0), keyDown(kCtrl, 500), keyDown(kCtrl, 533), keyUp(kCtrl, 600)},
               tap(kCtrl, 700, 780)}),
         {}},
        {"held Ctrl repeating release/press pairs, then one tap",
         allOn(),
         join({{keyDown(kCtrl, 0), keyUp(kCtrl, 500), keyDown(kCtrl, 500), keyUp(kCtrl, 533),
                keyDown(kCtrl, 533), keyUp(kCtrl, 600)},
               tap(kCtrl, 700, 780)}),
         {}},
        {"a repeat pair 2 ms apart continues the same hold",
         allOn(),
         join({{keyDown(kCtrl, 0), keyUp(kCtrl, 150), keyDown(kCtrl, 152), keyUp(kCtrl, 400)},
               tap(kCtrl, 500, 580)}),
         {}},
        {"taps 20 ms apart are two taps",
         allOn(),
         join({tap(kCtrl, 0, 80), tap(kCtrl, 100, 180)}),
         {{3, kQuickKeys}}},
        // --- Ctrl twice: settings ---
        {"DoubleCtrlEnabled off",
         allOn([](auto& s) { s.doubleCtrl = false; }),
         join({tap(kCtrl, 0, 80), tap(kCtrl, 200, 280)}),
         {}},
        {"HotKeyEnabled off",
         allOn([](auto& s) { s.hotKeyEnabled = false; }),
         join({tap(kCtrl, 0, 80), tap(kCtrl, 200, 280)}),
         {}},
        // --- Ctrl + right click ---
        {"Ctrl + right click, Ctrl released after",
         allOn(),
         {keyDown(kCtrl, 0), buttonDown(3, 100), buttonUp(3, 150), keyUp(kCtrl, 200),
          keyDown(kCtrl, 300), keyUp(kCtrl, 350)},
         {{1, kQuickRightClick}}},
        {"right click without Ctrl", allOn(), {buttonDown(3, 100), buttonUp(3, 150)}, {}},
        {"Ctrl + right click, CtrlRightMouseEnabled off",
         allOn([](auto& s) { s.ctrlRightClick = false; }),
         {keyDown(kCtrl, 0), buttonDown(3, 100), buttonUp(3, 150), keyUp(kCtrl, 200)},
         {}},
        // --- Double click ---
        {"double click",
         allOn(),
         {buttonDown(1, 0, 10, 10), buttonUp(1, 60, 10, 10), buttonDown(1, 200, 13, 6),
          buttonUp(1, 260, 13, 6)},
         {{3, doubleClickSince(0)}}},
        {"second click 401 ms after the first",
         allOn(),
         {buttonDown(1, 0), buttonUp(1, 60), buttonDown(1, 401), buttonUp(1, 460)},
         {}},
        {"second click 5 px away",
         allOn(),
         {buttonDown(1, 0, 10, 10), buttonUp(1, 60, 10, 10), buttonDown(1, 200, 15, 10),
          buttonUp(1, 260, 15, 10)},
         {}},
        {"triple click counts once",
         allOn(),
         {buttonDown(1, 0), buttonUp(1, 50), buttonDown(1, 100), buttonUp(1, 150),
          buttonDown(1, 200), buttonUp(1, 250)},
         {{3, doubleClickSince(0)}}},
        {"a key between the clicks",
         allOn(),
         {buttonDown(1, 0), buttonUp(1, 50), keyDown(kShift, 80), buttonDown(1, 100),
          buttonUp(1, 150), keyUp(kShift, 170)},
         {}},
        {"double click, DoubleClickEnabled off",
         allOn([](auto& s) { s.doubleClick = false; }),
         {buttonDown(1, 0), buttonUp(1, 60), buttonDown(1, 200), buttonUp(1, 260)},
         {}},
        // --- Selection by dragging ---
        {"drag",
         allOn(),
         {buttonDown(1, 0, 10, 10), buttonUp(1, 400, 18, 10)},
         {{1, selectSince(0)}}},
        {"plain click", allOn(), {buttonDown(1, 0, 10, 10), buttonUp(1, 400, 17, 17)}, {}},
        {"click, then drag from the same place",
         allOn(),
         {buttonDown(1, 0, 10, 10), buttonUp(1, 50, 10, 10), buttonDown(1, 150, 10, 10),
          buttonUp(1, 600, 90, 40)},
         {{3, selectSince(150)}}},
        {"release of a press made before the helper started",
         allOn(),
         {buttonUp(1, 400, 300, 300)},
         {}},
        {"drag, selection off",
         allOn([](auto& s) { s.selection = false; }),
         {buttonDown(1, 0, 10, 10), buttonUp(1, 400, 90, 10)},
         {}},
        {"drag, HotKeyEnabled off",
         allOn([](auto& s) { s.hotKeyEnabled = false; }),
         {buttonDown(1, 0, 10, 10), buttonUp(1, 400, 90, 10)},
         {}},
        // --- Quick-lookup key (KeyToggle) ---
        {"Shift twice, KeyToggle 1",
         allOn(),
         join({tap(kShift, 0, 80), tap(kShift, 200, 280)}),
         {{3, kQuickKeys}}},
        {"Shift twice, KeyToggle 0",
         allOn([](auto& s) { s.keyToggle = 0; }),
         join({tap(kShift, 0, 80), tap(kShift, 200, 280)}),
         {}},
        {"Shift, A, Shift",
         allOn(),
         join({tap(kShift, 0, 80), {keyDown(XK_a, 120), keyUp(XK_a, 150)}, tap(kShift, 200, 280)}),
         {}},
        {"F9 held with repeats, KeyToggle 2",
         allOn([](auto& s) { s.keyToggle = 2; }),
         {keyDown(XK_F9, 0), keyDown(XK_F9, 500), keyDown(XK_F9, 533), keyUp(XK_F9, 600)},
         {{0, kQuickKeys}}},
        {"F9, KeyToggle 2, HotKeyEnabled off",
         allOn(
             [](auto& s) {
                 // With hot keys off, the F9 key chosen by keyToggle 2 fires nothing, unlike the
                 // Alt+Space and Ctrl+` cases, which fire regardless.
                 s.keyToggle = 2;
                 s.hotKeyEnabled = false;
             }),
         join({tap(XK_F9, 0, 80)}),
         {}},
        // --- Show the input box (MivoToggle) ---
        {"Alt+Space, MivoToggle 3",
         allOn(),
         {keyDown(kAlt, 0), keyDown(XK_space, 50), keyUp(XK_space, 90), keyUp(kAlt, 120)},
         {{1, kShowInput}}},
        {"Space alone", allOn(), tap(XK_space, 0, 50), {}},
        {"F10, MivoToggle 4",
         allOn([](auto& s) { s.mivoToggle = 4; }),
         tap(XK_F10, 0, 50),
         {{0, kShowInput}}},
        {"F10, MivoToggle 3", allOn(), tap(XK_F10, 0, 50), {}},
        {"Alt+Space with HotKeyEnabled off",
         allOn([](auto& s) { s.hotKeyEnabled = false; }),
         {keyDown(kAlt, 0), keyDown(XK_space, 50), keyUp(XK_space, 90), keyUp(kAlt, 120)},
         {{1, kShowInput}}},
        // --- Mini translation (MiniTranslateToggle) ---
        {"Ctrl+` is no Ctrl tap",
         allOn(),
         {keyDown(kCtrl, 0), keyDown(XK_grave, 40), keyUp(XK_grave, 70), keyUp(kCtrl, 100),
          keyDown(kCtrl, 200), keyUp(kCtrl, 280)},
         {{1, kMini}}},
        {"Alt+F9, MiniTranslateToggle 6",
         allOn(
             [](auto& s) {
                 // F9 is both the quick key and part of Alt+F9; with Alt held, only Mini fires, at
                 // the F9 press.
                 s.miniToggle = 6;
                 s.keyToggle = 2;
             }),
         {keyDown(kAlt, 0), keyDown(XK_F9, 50), keyUp(XK_F9, 90), keyUp(kAlt, 120)},
         {{1, kMini}}},
        {"Ctrl+`, MiniTranslateToggle 0",
         allOn([](auto& s) { s.miniToggle = 0; }),
         {keyDown(kCtrl, 0), keyDown(XK_grave, 40), keyUp(XK_grave, 70), keyUp(kCtrl, 100)},
         {}},
        {"Ctrl+` with HotKeyEnabled off",
         allOn([](auto& s) { s.hotKeyEnabled = false; }),
         {keyDown(kCtrl, 0), keyDown(XK_grave, 40), keyUp(XK_grave, 70), keyUp(kCtrl, 100)},
         {{1, kMini}}},
    };
    return table;
}

class GestureTable : public ::testing::TestWithParam<Case>
{
};

// feed returns an action or nothing for each event, so extra, missing or late firings all fail the
// comparison.
TEST_P(GestureTable, FiresExactlyTheExpectedActions)
{
    const Case& c = GetParam();
    GestureDetector detector(c.settings);
    std::vector<Fired> fired;
    for (size_t i = 0; i < c.events.size(); ++i) {
        if (const std::optional<GestureAction> action = detector.feed(c.events[i]))
            fired.push_back({i, *action});
    }
    EXPECT_EQ(fired, c.expected) << c.name;
}

// gtest names allow only letters, digits and underscores, so every other character becomes '_'.
// The cast keeps isalnum defined for bytes above 127, and the index prefix keeps names unique.
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return std::to_string(info.index) + '_' + name;
}

// Creates one test per table row under the "Recorded" prefix, named by caseName.
INSTANTIATE_TEST_SUITE_P(Recorded, GestureTable, ::testing::ValuesIn(cases()), caseName);

} // namespace
