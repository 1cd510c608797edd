#include "ui/manage/sheetImportJob.h"

#include "config/mivoError.h"
#include "import/importError.h"
#include "store/nodesDatabase.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// How often a waiting import looks whether it was cancelled while the window
// shows nothing (hidden, or its event loop busy elsewhere).
constexpr int kCancelPollMs = 100;

// Thrown from a report; the import unwinds and rolls back.
class SheetImportCancelled
{
};

} // namespace

class SheetImportJob::Observer : public SheetImportObserver
{
public:
    explicit Observer(SheetImportJob& job) : m_job(job) {}

    void progress(const SheetImportReport& report) override
    {
        if (m_job.m_cancel)
            throw SheetImportCancelled();
        emit m_job.progressed(report);
        m_job.waitUntilShown();
    }

    void sheetSkipped(const QString& sheet, const QString& message, bool error) override
    {
        if (m_job.m_cancel)
            throw SheetImportCancelled();
        emit m_job.sheetSkipped(sheet, message, error);
        m_job.waitUntilShown();
    }

private:
    SheetImportJob& m_job;
};

SheetImportJob::SheetImportJob(Request request, QObject* parent)
    : QThread(parent), m_request(std::move(request))
{
    qRegisterMetaType<SheetImportReport>();
}

SheetImportJob::~SheetImportJob()
{
    cancel();
    wait();
}

void SheetImportJob::cancel()
{
    m_cancel = true;
    m_shown.release();
}

void SheetImportJob::waitUntilShown()
{
    while (!m_shown.tryAcquire(1, kCancelPollMs)) {
        if (m_cancel)
            break;
    }
    if (m_cancel)
        throw SheetImportCancelled();
}

void SheetImportJob::run()
{
    try {
        TNodesDatabase db;
        db.setFileName(m_request.storeFile);
        db.setKey(m_request.storeKey);
        db.Open();
        Observer observer(*this);
        m_result = ImportWorkbook(db, m_request.format, m_request.path, &observer);
        m_succeeded = true;
    } catch (const SheetImportCancelled&) {
        m_cancelled = true;
    } catch (const ImportError& e) {
        m_error = e.message();
    } catch (const std::exception& e) {
        m_error = ReportError(e);
    }
}

} // namespace mivo
