#pragma once

#include <QObject>

class QSocketNotifier;

namespace mivo {

// SIGTERM, SIGINT and SIGHUP (log-out, kill, Ctrl+C in a terminal) become a
// signal in the event loop, so the program can close its stores like a
// normal close. One instance per process.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False when the handlers could not be installed (the default action stays).
    bool installed() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace mivo
