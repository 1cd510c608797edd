#pragma once

#include "import/dictionaryReader.h"

#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>

namespace mivo {

// One dictionary import (ImportDictionary, as the terminal runs it) on a
// thread of its own, over a connection of its own on the main store: the
// window's connection stays free for lookups meanwhile.
//
// After each progress report the import waits until the window acknowledges
// it (acknowledgeProgress), so reports never pile up behind a busy window and
// a cancel pressed while a figure is shown stops the import before the next
// batch. Results are read after finished().
class ImportJob : public QThread
{
    Q_OBJECT

public:
    struct Request
    {
        QString storeFile; // the main store's file
        QString storeKey;  // and its pass phrase
        ImportFormat format = ImportFormat::Tab;
        QString name;   // the new dictionary
        QString source; // the file to read
    };

    explicit ImportJob(Request request, QObject* parent = nullptr);
    ~ImportJob() override;

    const Request& request() const { return m_request; }

    // Stops the import at its next report; nothing of it stays behind.
    void cancel();
    bool cancelRequested() const { return m_cancel.load(); }
    // The window has shown the last report.
    void acknowledgeProgress() { m_shown.release(); }

    // After finished():
    bool succeeded() const { return m_succeeded; }
    bool cancelled() const { return m_cancelled; }
    qint64 entries() const { return m_entries; }
    QString errorMessage() const { return m_error; }

signals:
    // done of total units of the reader, entries written so far.
    void progressed(qint64 done, qint64 total, qint64 entries);

protected:
    void run() override;

private:
    void report(qint64 done, qint64 total, qint64 entries);

    Request m_request;
    std::atomic<bool> m_cancel = false;
    QSemaphore m_shown;
    bool m_succeeded = false;
    bool m_cancelled = false;
    qint64 m_entries = 0;
    QString m_error;
};

} // namespace mivo
