#pragma once

#include "import/dictionaryReader.h"
#include "ui/manage/storeJob.h"

#include <QString>

namespace mivo {

// One dictionary import (ImportDictionary, as the terminal runs it) as a
// StoreJob: the window's connection stays free for lookups meanwhile, and a
// cancel removes what the import wrote.
class ImportJob : public StoreJob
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
        ImportOptions options{};
    };

    explicit ImportJob(Request request, QObject* parent = nullptr);
    ~ImportJob() override;

    const Request& request() const { return m_request; }
    // After finished():
    qint64 entries() const { return m_entries; }

signals:
    // done of total units of the reader, entries written so far.
    void progressed(qint64 done, qint64 total, qint64 entries);

protected:
    void work(TNodesDatabase& db) override;

private:
    Request m_request;
    qint64 m_entries = 0;
};

} // namespace mivo
