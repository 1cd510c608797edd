#pragma once

#include "import/sheetImport.h"

#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>

namespace mivo {

// One workbook import into "Cá nhân" (ImportWorkbook, as the terminal runs it)
// on a thread of its own, over a connection of its own on the main store, so
// the window stays responsive and its connection is never shared.
//
// Each report (progress, a sheet left out) waits until the window has shown it
// (acknowledge), so reports never pile up behind a busy window and a cancel
// pressed meanwhile stops the import before the next row. A cancelled import
// is rolled back whole. Results are read after finished().
class SheetImportJob : public QThread
{
    Q_OBJECT

public:
    struct Request
    {
        QString storeFile; // the main store's file
        QString storeKey;  // and its pass phrase
        WorkbookFormat format = WorkbookFormat::Xls;
        QString path; // the workbook
    };

    explicit SheetImportJob(Request request, QObject* parent = nullptr);
    ~SheetImportJob() override;

    const Request& request() const { return m_request; }

    // Stops the import at its next report; nothing of it is kept.
    void cancel();
    // The window has shown the last report.
    void acknowledge() { m_shown.release(); }

    // After finished():
    bool succeeded() const { return m_succeeded; }
    bool cancelled() const { return m_cancelled; }
    const SheetImportResult& result() const { return m_result; }
    QString errorMessage() const { return m_error; }

signals:
    void progressed(const mivo::SheetImportReport& report);
    void sheetSkipped(const QString& sheet, const QString& message, bool error);

protected:
    void run() override;

private:
    class Observer;
    void waitUntilShown();

    Request m_request;
    std::atomic<bool> m_cancel = false;
    QSemaphore m_shown;
    bool m_succeeded = false;
    bool m_cancelled = false;
    SheetImportResult m_result;
    QString m_error;
};

} // namespace mivo

Q_DECLARE_METATYPE(mivo::SheetImportReport)
