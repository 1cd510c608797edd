#pragma once

#include <QObject>
#include <QString>

class QProcess;

namespace mivo {

// The hook helper `mivh` of this program folder: it watches the keyboard and
// mouse and sends command captions to the running program. Only the helper
// this program folder started is ever found or stopped: its process id is
// kept in the folder's "mivh.pid" and checked against the executable and the
// current user, so another installation's helper (or another user's) is never
// touched.
class HelperProcess : public QObject
{
    Q_OBJECT

public:
    // executable: the helper's path; empty = "mivh" next to the running program.
    // folder: the program folder the helper serves; empty = ProgramFolder().
    explicit HelperProcess(const QString& executable = QString(), const QString& folder = QString(),
                           QObject* parent = nullptr);
    ~HelperProcess() override;

    QString executable() const { return m_executable; }
    bool HelperRunning() const;
    // Starts the helper unless it runs. False when it could not be started
    // (missing, not executable).
    bool StartHelper();
    // Ends this folder's helper; errors ignored.
    void StopHelper();
    // Stops (at most ten rounds) and starts again, for changed settings.
    void RestartHelper();

signals:
    // The helper ended by itself, non-zero: message is what it said on
    // stderr (its reason, in Vietnamese), or a generic text.
    void failed(const QString& message);

private:
    qint64 recordedPid() const;
    void writePid(qint64 pid);

    QString m_executable;
    QString m_pidFile;
    QProcess* m_process = nullptr;
    bool m_stopping = false;
};

} // namespace mivo
