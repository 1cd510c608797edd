#pragma once

#include "store/nodeRec.h"
#include "store/statement.h"

#include <QString>

#include <functional>

namespace mivo {

class TNodesDatabase;

// Many words written into the personal dictionary "Cá nhân" as one change:
// the constructor begins a transaction on the main connection (the catalogue
// and the attached dictionary commit together), the statements are prepared
// once and reused for every row, and the whole change is rolled back unless
// commit() ran. Rows are the word editor's: insert as AddWord writes them
// (created = now), update as UpdateWord (every row of the title, changed =
// now). Every failure is a StoreError.
//
// The search index (fullTextIndex.h) follows every row through its triggers;
// after kIndexRebuildAfterRows rows the triggers are dropped and commit()
// rebuilds the index (emptied, then refilled kIndexRebuildRows rows at a time)
// and puts them back, which is far quicker for large imports. Both happen inside the transaction,
// so a rollback undoes them too.
class PersonalWordWriter
{
public:
    static constexpr int kIndexRebuildAfterRows = 2000;
    static constexpr int kIndexRebuildRows = 5000;

    // Attaches "Cá nhân" when needed; throws StoreError when it cannot be.
    explicit PersonalWordWriter(TNodesDatabase& db);
    ~PersonalWordWriter();
    PersonalWordWriter(const PersonalWordWriter&) = delete;
    PersonalWordWriter& operator=(const PersonalWordWriter&) = delete;

    // A row titled title with a non-zero nid exists (rows written here count).
    bool hasWord(const QString& title);
    int maxNid();
    // nid, title, body, phonetic, changed, dict and original of rec.
    void insert(const TNodeRec& rec);
    // body, phonetic, dict and original of every row titled rec.title.
    void update(const TNodeRec& rec);
    // Stores the dictionary's row count as its word count and commits.
    // progress is called between the pieces of an index rebuild (it may throw;
    // the change is then rolled back).
    void commit(const std::function<void()>& progress = {});

private:
    void rowWritten();

    TNodesDatabase& m_db;
    Statement m_exists;
    Statement m_maxNid;
    Statement m_insert;
    Statement m_update;
    bool m_open = false;
    bool m_fullTextIndex = false;
    bool m_triggersDropped = false;
    int m_rows = 0;
};

} // namespace mivo
