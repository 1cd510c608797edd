#pragma once

#include "helper/inputEvent.h"

#include <QObject>

#include <vector>

class QSocketNotifier;
struct _XDisplay;

namespace mivo {

// Watches the keyboard and mouse of the whole X display with the RECORD
// extension. It only observes: nothing is grabbed, every event still reaches
// the application it was meant for. The data connection's socket wakes the
// event loop, so the helper uses no CPU while nobody types or clicks.
class XInputRecorder : public QObject
{
    Q_OBJECT

public:
    enum class StartResult
    {
        Recording,
        NoDisplay,
        NoRecordExtension
    };

    explicit XInputRecorder(QObject* parent = nullptr);
    ~XInputRecorder() override;

    StartResult start();

signals:
    void inputEvent(const mivo::InputEvent& event);

private:
    struct Callback; // the recording callback, typed with the X structures
    void processReplies();
    void readControlEvents();
    void loadKeymap();
    void stop();

    _XDisplay* m_control = nullptr; // creates and ends the recording context
    _XDisplay* m_data = nullptr;    // carries the recorded events
    unsigned long m_context = 0;
    QSocketNotifier* m_notifier = nullptr;
    QSocketNotifier* m_controlNotifier = nullptr;
    std::vector<InputEvent> m_pending; // filled by the callback, sent after it
    // Unshifted keysym of each keycode, read once and again after a mapping
    // change, so the callback never asks the server.
    std::vector<quint32> m_keysyms;
};

} // namespace mivo
