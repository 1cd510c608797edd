#pragma once

#include "helper/gestureSettings.h"
#include "helper/inputEvent.h"

#include <QList>
#include <QString>

#include <optional>

namespace mivo {

// Where the text of a gesture comes from.
enum class Capture
{
    None,              // the command needs no text (ShowInput)
    Primary,           // the PRIMARY selection
    PrimaryOrClipboard // PRIMARY, or CLIPBOARD when PRIMARY is empty
};

// What to do after a gesture: capture, then send the caption to the main program.
struct GestureAction
{
    QString caption; // "Quick", "Select", "Mini", "ShowInput"
    Capture capture = Capture::None;
    int delayMs = 0;        // time the application gets to claim PRIMARY first
    bool freshOnly = false; // only a selection claimed at or after `since` counts
    quint32 since = 0;      // server time of the press that began the gesture

    bool operator==(const GestureAction&) const = default;
};

// Turns the stream of key and button events into gestures. Plain logic over
// server times, so recorded sequences test it without an X server.
class GestureDetector
{
public:
    // Ctrl (or Shift) twice: the second press at most this long after the first release.
    static constexpr quint32 kTapGapMs = 400;
    // A tap held longer is a hold, which never counts.
    static constexpr quint32 kTapHoldMs = 350;
    // A release and press closer than this are the server's key auto-repeat.
    static constexpr quint32 kRepeatGapMs = 20;
    // Double click: the second press at most this long after the first, this close.
    static constexpr quint32 kDoubleClickMs = 400;
    static constexpr int kDoubleClickSlop = 4;
    // A left-button release this far from its press is a drag (selection).
    static constexpr int kDragDistance = 8;
    // Applications claim PRIMARY while handling the release; give them this long.
    static constexpr int kSelectionDelayMs = 100;

    explicit GestureDetector(const GestureSettings& settings);

    // At most one action per event.
    std::optional<GestureAction> feed(const InputEvent& event);

private:
    // A modifier pressed and released twice with nothing else in between.
    struct TapTracker
    {
        enum class Stage
        {
            Idle,
            FirstDown,
            FirstUp,
            SecondDown,
            Held,
            HeldUp
        };
        Stage stage = Stage::Idle;
        quint32 pressTime = 0;
        quint32 releaseTime = 0;

        void press(quint32 time, bool alreadyHeld, bool clean);
        bool release(quint32 time); // true when this release completes the second tap
    };

    enum class Modifier
    {
        Ctrl,
        Shift,
        Alt,
        None
    };
    static Modifier modifierOf(quint32 keysym);
    bool held(Modifier modifier) const;
    bool othersHeld(Modifier except) const;

    std::optional<GestureAction> keyPress(const InputEvent& event);
    std::optional<GestureAction> keyRelease(const InputEvent& event);
    std::optional<GestureAction> buttonPress(const InputEvent& event);
    std::optional<GestureAction> buttonRelease(const InputEvent& event);
    std::optional<GestureAction> hotkey(quint32 keysym) const;

    GestureSettings m_settings;
    QList<quint32> m_keysDown; // keysyms now held
    quint32 m_buttonsDown = 0; // bit n: button n held
    TapTracker m_ctrlTaps;
    // Every press of the current Ctrl pair was the right Ctrl: "look up all".
    bool m_rightCtrlPair = false;
    TapTracker m_shiftTaps;
    // Left button: the press in progress and the one before it.
    int m_clicks = 0; // presses that form a double click so far (0..2)
    quint32 m_clickTime = 0;
    int m_clickX = 0;
    int m_clickY = 0;
    quint32 m_pressTime = 0;
    int m_pressX = 0;
    int m_pressY = 0;
};

} // namespace mivo
