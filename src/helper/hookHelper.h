#pragma once

#include "helper/gestureDetector.h"

#include <QObject>

namespace mivo {

class SelectionReader;

// Acts on the gestures: captures the text the gesture asks for and sends the
// command to the main program.
class HookHelper : public QObject
{
    Q_OBJECT

public:
    HookHelper(const GestureSettings& settings, SelectionReader& reader, QObject* parent = nullptr);

    void handle(const mivo::InputEvent& event);

private:
    void perform(const GestureAction& action);

    GestureDetector m_detector;
    SelectionReader& m_reader;
};

} // namespace mivo
