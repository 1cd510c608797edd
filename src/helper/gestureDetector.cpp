/*
 * Tracks the keys and buttons held, a tap state machine each for Ctrl and Shift, and the left
 * button's last click and press, and turns each event into at most one action. Key presses update
 * the tap trackers and then check hotkeys. Key releases finish double taps. Button events find
 * Ctrl+right-click, double clicks and drags. Every time comparison subtracts unsigned server
 * times, so a wrap of the clock between two events still gives the right difference.
 */
#include "helper/gestureDetector.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

using Kind = InputEvent::Kind;

// An immediate "Quick" lookup, with no delay and no freshness check.
GestureAction quick(Capture capture)
{
    return {.caption = u"Quick"_s, .capture = capture};
}

// The application selects the word on the second press, or along the drag, so
// only a selection claimed since the gesture began is the one meant.
GestureAction afterRelease(const QString& caption, quint32 since)
{
    return {.caption = caption,
            .capture = Capture::Primary,
            .delayMs = GestureDetector::kSelectionDelayMs,
            .freshOnly = true,
            .since = since};
}

} // namespace

void GestureDetector::TapTracker::press(quint32 time, bool alreadyHeld, bool clean)
{
    // Another key held or a button down breaks the pattern; from Idle, the next clean press starts
    // a new pair.
    if (!clean) {
        stage = Stage::Idle;
        return;
    }
    if (alreadyHeld) { // auto-repeat without releases, or the other Ctrl key
        stage = Stage::Held;
        return;
    }
    const quint32 gap = time - releaseTime;
    if (stage == Stage::FirstUp) {
        // E.g. released at 1000: a press at 1010 is auto-repeat (gap 10 < 20) and the first press
        // goes on; at 1300 (gap 300) it is the second tap; at 1500 (gap 500) it starts a new pair.
        if (gap < kRepeatGapMs) { // a repeat pair: the first press goes on
            stage = Stage::FirstDown;
        } else if (gap <= kTapGapMs) {
            stage = Stage::SecondDown;
            pressTime = time;
        } else {
            stage = Stage::FirstDown;
            pressTime = time;
        }
        return;
    }
    // A press right after a held key's release is still that hold repeating, so it cannot become
    // the first tap of a pair.
    if (stage == Stage::HeldUp && gap < kRepeatGapMs) {
        stage = Stage::Held;
        return;
    }
    stage = Stage::FirstDown;
    pressTime = time;
}

bool GestureDetector::TapTracker::release(quint32 time)
{
    // Repeat presses in FirstUp do not reset pressTime, so hold covers the whole time the key was
    // down.
    const quint32 hold = time - pressTime;
    const Stage before = stage;
    releaseTime = time;
    switch (before) {
    case Stage::FirstDown:
        // E.g. pressed at 0 and released at 300: FirstUp, a tap. Released at 400 (> 350): HeldUp,
        // so the next press starts over instead of being the second tap.
        stage = hold > kTapHoldMs ? Stage::HeldUp : Stage::FirstUp;
        return false;
    case Stage::SecondDown:
        // HeldUp rather than Idle: a repeat press right after must not start a new pair.
        stage = Stage::HeldUp;
        return hold <= kTapHoldMs;
    case Stage::Held:
        stage = Stage::HeldUp;
        return false;
    // Releases from Idle, FirstUp or HeldUp leave the tracker Idle.
    default:
        stage = Stage::Idle;
        return false;
    }
}

GestureDetector::GestureDetector(const GestureSettings& settings) : m_settings(settings) {}

std::optional<GestureAction> GestureDetector::feed(const InputEvent& event)
{
    switch (event.kind) {
    case Kind::KeyDown:
        return keyPress(event);
    case Kind::KeyUp:
        return keyRelease(event);
    case Kind::ButtonDown:
        return buttonPress(event);
    case Kind::ButtonUp:
        return buttonRelease(event);
    }
    return std::nullopt;
}

// Left and right keysyms map to one modifier each; Meta counts as Alt.
GestureDetector::Modifier GestureDetector::modifierOf(quint32 keysym)
{
    switch (keysym) {
    case XK_Control_L:
    case XK_Control_R:
        return Modifier::Ctrl;
    case XK_Shift_L:
    case XK_Shift_R:
        return Modifier::Shift;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return Modifier::Alt;
    default:
        return Modifier::None;
    }
}

bool GestureDetector::held(Modifier modifier) const
{
    return std::any_of(m_keysDown.cbegin(), m_keysDown.cend(),
                       [modifier](quint32 key) { return modifierOf(key) == modifier; });
}

// Any held key that is not except counts, non-modifier keys (None) included.
bool GestureDetector::othersHeld(Modifier except) const
{
    return std::any_of(m_keysDown.cbegin(), m_keysDown.cend(),
                       [except](quint32 key) { return modifierOf(key) != except; });
}

std::optional<GestureAction> GestureDetector::keyPress(const InputEvent& event)
{
    const quint32 keysym = event.code;
    // On server auto-repeat the keysym is already in m_keysDown; the trackers still see the press,
    // but no hotkey fires twice.
    const bool repeat = m_keysDown.contains(keysym);
    const Modifier modifier = modifierOf(keysym);
    const bool clean = m_buttonsDown == 0;

    if (modifier == Modifier::Ctrl) {
        // held is checked before the append below, so it is true only when the other Ctrl, or this
        // one repeating, is already down.
        m_ctrlTaps.press(event.time, held(Modifier::Ctrl), clean && !othersHeld(Modifier::Ctrl));
        const bool right = keysym == XK_Control_R;
        // Reset on the first press of a pair and ANDed on each later one, so a left Ctrl anywhere
        // in the pair clears it.
        if (m_ctrlTaps.stage == TapTracker::Stage::FirstDown)
            m_rightCtrlPair = right;
        else
            m_rightCtrlPair = m_rightCtrlPair && right;
    } else
        m_ctrlTaps.stage = TapTracker::Stage::Idle;
    if (modifier == Modifier::Shift)
        m_shiftTaps.press(event.time, held(Modifier::Shift), clean && !othersHeld(Modifier::Shift));
    else
        m_shiftTaps.stage = TapTracker::Stage::Idle;

    m_clicks = 0; // Shift+click and the like extend a selection, they are no double click
    if (repeat)
        return std::nullopt;
    m_keysDown.append(keysym);
    // Appended before hotkey, so held() there also sees this key; Space or F9 are no modifiers, so
    // they change none of its flags.
    return hotkey(keysym);
}

std::optional<GestureAction> GestureDetector::keyRelease(const InputEvent& event)
{
    m_keysDown.removeAll(event.code);
    const bool lookups = m_settings.hotKeyEnabled;
    // Each tracker's release runs first in its condition, whatever the settings, so its stage
    // stays right while lookups are off.
    switch (modifierOf(event.code)) {
    case Modifier::Ctrl:
        if (m_ctrlTaps.release(event.time) && lookups && m_settings.doubleCtrl) {
            // The right Ctrl twice looks up every unknown word of the selection.
            if (m_rightCtrlPair)
                return GestureAction{.caption = u"Multi"_s, .capture = Capture::PrimaryOrClipboard};
            return quick(Capture::PrimaryOrClipboard);
        }
        break;
    case Modifier::Shift:
        if (m_shiftTaps.release(event.time) && lookups && m_settings.keyToggle == 1)
            return quick(Capture::PrimaryOrClipboard);
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Only the F9 lookup depends on hotKeyEnabled; Mini and ShowInput fire with just their toggle
// value. Alt+Space and Ctrl+` ignore Shift.
std::optional<GestureAction> GestureDetector::hotkey(quint32 keysym) const
{
    const bool ctrl = held(Modifier::Ctrl);
    const bool shift = held(Modifier::Shift);
    const bool alt = held(Modifier::Alt);
    const GestureAction mini{.caption = u"Mini"_s, .capture = Capture::PrimaryOrClipboard};
    const GestureAction showInput{.caption = u"ShowInput"_s};
    switch (keysym) {
    case XK_F9:
        if (alt && !ctrl && !shift && m_settings.miniToggle == 6)
            return mini;
        if (!alt && !ctrl && !shift && m_settings.hotKeyEnabled && m_settings.keyToggle == 2)
            return quick(Capture::PrimaryOrClipboard);
        break;
    case XK_F10:
        if (!alt && !ctrl && !shift && m_settings.mivoToggle == 4)
            return showInput;
        break;
    case XK_space:
        if (alt && !ctrl && m_settings.mivoToggle == 3)
            return showInput;
        break;
    case XK_grave:
        if (ctrl && !alt && m_settings.miniToggle == 5)
            return mini;
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<GestureAction> GestureDetector::buttonPress(const InputEvent& event)
{
    // Any button press breaks a modifier double tap.
    m_ctrlTaps.stage = TapTracker::Stage::Idle;
    m_shiftTaps.stage = TapTracker::Stage::Idle;
    if (event.code < 32)
        m_buttonsDown |= 1u << event.code;

    if (event.code != 1) {
        m_clicks = 0;
        // Ctrl+right-click reads only PRIMARY, with no delay.
        if (event.code == 3 && held(Modifier::Ctrl) && m_settings.hotKeyEnabled &&
            m_settings.ctrlRightClick)
            return quick(Capture::Primary);
        return std::nullopt;
    }
    // E.g. a first press at (100,100) at t=1000 and a press at (103,98) at t=1300 make m_clicks 2;
    // any other press becomes a new first click.
    if (m_clicks == 1 && event.time - m_clickTime <= kDoubleClickMs &&
        std::abs(event.x - m_clickX) <= kDoubleClickSlop &&
        std::abs(event.y - m_clickY) <= kDoubleClickSlop) {
        m_clicks = 2;
    } else {
        m_clicks = 1;
        m_clickTime = event.time;
        m_clickX = event.x;
        m_clickY = event.y;
    }
    // Recorded for every left press, so buttonRelease measures the drag from it.
    m_pressTime = event.time;
    m_pressX = event.x;
    m_pressY = event.y;
    return std::nullopt;
}

std::optional<GestureAction> GestureDetector::buttonRelease(const InputEvent& event)
{
    const quint32 bit = event.code < 32 ? 1u << event.code : 0;
    // A release whose press was not recorded changes nothing more.
    const bool wasDown = (m_buttonsDown & bit) != 0;
    m_buttonsDown &= ~bit;
    if (event.code != 1 || !wasDown)
        return std::nullopt;

    // The larger of the two axis moves; e.g. from (100,100) to (105,108) is 8, a drag.
    const int distance = std::max(std::abs(event.x - m_pressX), std::abs(event.y - m_pressY));
    if (distance >= kDragDistance) {
        m_clicks = 0;
        if (m_settings.hotKeyEnabled && m_settings.selection)
            return afterRelease(u"Select"_s, m_pressTime);
        return std::nullopt;
    }
    // Judged after the drag check, so a second press that drags counts as a selection.
    if (m_clicks == 2) {
        m_clicks = 0;
        if (m_settings.hotKeyEnabled && m_settings.doubleClick)
            return afterRelease(u"Quick"_s, m_clickTime);
    }
    return std::nullopt;
}

} // namespace mivo
