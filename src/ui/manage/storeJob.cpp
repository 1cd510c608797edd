#include "ui/manage/storeJob.h"

#include "config/mivoError.h"
#include "import/importError.h"
#include "store/nodesDatabase.h"

namespace mivo {

namespace {

// How often a waiting job looks whether it was cancelled while the window
// shows nothing (hidden, or its event loop busy elsewhere).
constexpr int kCancelPollMs = 100;

// Thrown from a report. Not an ImportError: a workbook import reports those
// per sheet and goes on, while a cancel must end the whole import.
class JobCancelled
{
};

} // namespace

StoreJob::StoreJob(QString storeFile, QString storeKey, QObject* parent)
    : QThread(parent), m_storeFile(std::move(storeFile)), m_storeKey(std::move(storeKey))
{
}

void StoreJob::stopAndWait()
{
    cancel();
    wait();
}

void StoreJob::cancel()
{
    m_cancel = true;
    m_shown.release();
}

void StoreJob::throwIfCancelled() const
{
    if (m_cancel)
        throw JobCancelled();
}

void StoreJob::waitUntilShown()
{
    while (!m_shown.tryAcquire(1, kCancelPollMs)) {
        if (m_cancel)
            break;
    }
    throwIfCancelled();
}

void StoreJob::run()
{
    try {
        TNodesDatabase db;
        db.setFileName(m_storeFile);
        db.setKey(m_storeKey);
        db.Open();
        work(db);
        m_succeeded = true;
    } catch (const JobCancelled&) {
        m_cancelled = true;
    } catch (const ImportError& e) {
        m_error = e.message();
    } catch (const std::exception& e) {
        m_error = ReportError(e);
    }
}

} // namespace mivo
