/*
 * Runs ImportDictionary on the job's own connection. Each progress callback first ends the work if
 * it was cancelled, then emits progressed and blocks until the window acknowledges. The final
 * entry count is kept for entries().
 */
#include "ui/manage/importJob.h"

#include "import/importDictionary.h"

namespace mivo {

ImportJob::ImportJob(Request request, QObject* parent)
    : StoreJob(request.storeFile, request.storeKey, parent), m_request(std::move(request))
{
}

ImportJob::~ImportJob()
{
    stopAndWait();
}

void ImportJob::work(TNodesDatabase& db)
{
    const ImportResult result = ImportDictionary(
        db, m_request.format, m_request.name, m_request.source,
        [this](qint64 done, qint64 total, qint64 entries) {
            throwIfCancelled();
            emit progressed(done, total, entries);
            waitUntilShown();
        },
        m_request.options);
    m_entries = result.entries;
}

} // namespace mivo
