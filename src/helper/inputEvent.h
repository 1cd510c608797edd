#pragma once

#include <QtGlobal>

namespace mivo {

// One key or button event as the X server saw it. Pointer motion is not
// recorded: a drag is judged from where the button went down and where it came
// up, which spares the helper a wake-up for every pixel the mouse moves.
struct InputEvent
{
    enum class Kind
    {
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp
    };

    Kind kind = Kind::KeyDown;
    quint32 code = 0; // X keysym for keys, button number (1 left, 3 right) for buttons
    quint32 time = 0; // server time in ms; wraps after 49 days, so only differences count
    int x = 0;        // pointer position on the root window
    int y = 0;
};

} // namespace mivo
