/*
 * Runs ImportWorkbook on the job's own connection, with an Observer that turns each progress
 * report and each skipped sheet into a signal. Every callback checks for a cancel before it emits,
 * then blocks until the window acknowledges, so a cancel pressed meanwhile ends the import.
 */
#include "ui/manage/sheetImportJob.h"

namespace mivo {

class SheetImportJob::Observer : public SheetImportObserver
{
public:
    explicit Observer(SheetImportJob& job) : m_job(job) {}

    void progress(const SheetImportReport& report) override
    {
        m_job.throwIfCancelled();
        emit m_job.progressed(report);
        m_job.waitUntilShown();
    }

    void sheetSkipped(const QString& sheet, const QString& message, bool error) override
    {
        m_job.throwIfCancelled();
        emit m_job.sheetSkipped(sheet, message, error);
        m_job.waitUntilShown();
    }

private:
    SheetImportJob& m_job;
};

SheetImportJob::SheetImportJob(Request request, QObject* parent)
    : StoreJob(request.storeFile, request.storeKey, parent), m_request(std::move(request))
{
    // Registers the report type so that it can travel in queued signals between the threads.
    qRegisterMetaType<SheetImportReport>();
}

SheetImportJob::~SheetImportJob()
{
    stopAndWait();
}

void SheetImportJob::work(TNodesDatabase& db)
{
    Observer observer(*this);
    m_result = ImportWorkbook(db, m_request.format, m_request.path, &observer);
}

} // namespace mivo
