#include "ui/manage/importJob.h"

#include "config/mivoError.h"
#include "import/importDictionary.h"
#include "import/importError.h"
#include "store/nodesDatabase.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// How often a waiting import looks whether it was cancelled while the window
// shows nothing (hidden, or its event loop busy elsewhere).
constexpr int kCancelPollMs = 100;

// Thrown from the progress report; ImportDictionary unwinds and removes what
// it wrote.
class ImportCancelled : public ImportError
{
public:
    ImportCancelled() : ImportError(u"Đã dừng nhập từ điển."_s) {}
};

} // namespace

ImportJob::ImportJob(Request request, QObject* parent)
    : QThread(parent), m_request(std::move(request))
{
}

ImportJob::~ImportJob()
{
    cancel();
    wait();
}

void ImportJob::cancel()
{
    m_cancel = true;
    m_shown.release();
}

void ImportJob::report(qint64 done, qint64 total, qint64 entries)
{
    if (m_cancel)
        throw ImportCancelled();
    emit progressed(done, total, entries);
    while (!m_shown.tryAcquire(1, kCancelPollMs)) {
        if (m_cancel)
            break;
    }
    if (m_cancel)
        throw ImportCancelled();
}

void ImportJob::run()
{
    try {
        TNodesDatabase db;
        db.setFileName(m_request.storeFile);
        db.setKey(m_request.storeKey);
        db.Open();
        const ImportResult result = ImportDictionary(
            db, m_request.format, m_request.name, m_request.source,
            [this](qint64 done, qint64 total, qint64 entries) { report(done, total, entries); });
        m_entries = result.entries;
        m_succeeded = true;
    } catch (const ImportCancelled&) {
        m_cancelled = true;
    } catch (const ImportError& e) {
        m_error = e.message();
    } catch (const std::exception& e) {
        m_error = ReportError(e);
    }
}

} // namespace mivo
