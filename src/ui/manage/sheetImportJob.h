#pragma once

#include "import/sheetImport.h"
#include "ui/manage/storeJob.h"

#include <QString>

namespace mivo {

// One workbook import into "Cá nhân" (ImportWorkbook, as the terminal runs it)
// as a StoreJob. Progress and each sheet left out are reports the window
// acknowledges; a cancelled import is rolled back whole.
class SheetImportJob : public StoreJob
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
    // After finished():
    const SheetImportResult& result() const { return m_result; }

signals:
    void progressed(const mivo::SheetImportReport& report);
    void sheetSkipped(const QString& sheet, const QString& message, bool error);

protected:
    void work(TNodesDatabase& db) override;

private:
    class Observer;

    Request m_request;
    SheetImportResult m_result;
};

} // namespace mivo

Q_DECLARE_METATYPE(mivo::SheetImportReport)
