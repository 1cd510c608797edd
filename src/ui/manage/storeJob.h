#pragma once

#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>

namespace mivo {

class TNodesDatabase;

// An import into the main store on a thread of its own, over a connection of
// its own, so the window stays responsive and its connection is never shared.
//
// Each report waits until the window has shown it (acknowledge), so reports
// never pile up behind a busy window and a cancel pressed meanwhile stops the
// work before its next step. Results are read after finished().
class StoreJob : public QThread
{
    Q_OBJECT

public:
    // Stops the work at its next report; the work rolls back what it wrote.
    void cancel();
    // The window has shown the last report.
    void acknowledge() { m_shown.release(); }

    // After finished():
    bool succeeded() const { return m_succeeded; }
    bool cancelled() const { return m_cancelled; }
    QString errorMessage() const { return m_error; }

protected:
    StoreJob(QString storeFile, QString storeKey, QObject* parent);
    // A derived job calls this first in its destructor: its work uses its members.
    void stopAndWait();

    // The import itself, on the job's thread and connection.
    virtual void work(TNodesDatabase& db) = 0;
    // Before a report: ends the work when it was cancelled.
    void throwIfCancelled() const;
    // After a report: waits until the window showed it, or ends the work
    // when it is cancelled meanwhile.
    void waitUntilShown();

private:
    void run() final;

    QString m_storeFile;
    QString m_storeKey;
    std::atomic<bool> m_cancel = false;
    QSemaphore m_shown;
    bool m_succeeded = false;
    bool m_cancelled = false;
    QString m_error;
};

} // namespace mivo
