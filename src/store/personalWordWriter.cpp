/*
 * Writes many rows into the personal dictionary inside one IMMEDIATE transaction that the
 * constructor opens. The four prepared statements are reused by every hasWord, maxNid, insert and
 * update call, and each insert or update is counted by rowWritten. When that count reaches
 * kIndexRebuildAfterRows in a dictionary with a full-text index, the index triggers are dropped.
 * commit then refills nodes_fts in nid-ordered pieces, recreates the triggers, stores the entry
 * count and commits. Until commit has finished, the destructor releases the statements and rolls
 * back.
 */
#include "store/personalWordWriter.h"

#include "config/dictionaryNames.h"
#include "store/dictPaths.h"
#include "store/fullTextIndex.h"
#include "store/maintenance.h"
#include "store/nodesDatabase.h"
#include "store/storeError.h"

#include <QFileInfo>

#include <limits>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Steps until the statement yields no more rows, then resets it so the same prepared statement can
// be bound and run again for the next record.
void stepToEnd(Statement& st)
{
    while (st.step() == StepResult::Row) {
    }
    st.reset();
}

} // namespace

PersonalWordWriter::PersonalWordWriter(TNodesDatabase& db) : m_db(db)
{
    // A terminal's store attaches on demand; a connection of its own attaches here.
    if (!db.IsAttached(kPersonal))
        db.EnsureAttached(kPersonal);
    // EnsureAttached may have left the schema unattached; in that case the file is attached
    // directly, but only after checking that it exists.
    if (!db.IsAttached(kPersonal)) {
        const QString file = DictFileName(kPersonal);
        // ATTACH would make an empty file where the dictionary is missing.
        if (!QFileInfo(file).isFile()) {
            const QString message = u"Không tìm thấy file của từ điển \"Cá nhân\": "_s + file;
            throw StoreError(message, message, 0);
        }
        db.Attach(file, kPersonal);
    }
    // A long import keeps its pages in memory: spilling them early would lock
    // the files against the window's lookups until the end.
    db.Exec(u"PRAGMA "_s + SchemaIdentifier(kPersonal) + u".cache_size = -65536"_s);
    // IMMEDIATE takes the write lock now rather than at the first insert. m_open is set only after
    // BEGIN returned, so the destructor rolls back only a transaction that was really begun.
    db.Exec(u"BEGIN IMMEDIATE"_s);
    m_open = true;
    // Decided once per writer. Without the index, rowWritten never drops triggers and commit skips
    // the rebuild.
    m_fullTextIndex = HasFullTextIndex(db, kPersonal);
    const QString nodes = SchemaIdentifier(kPersonal) + u".nodes"_s;
    // hasWord additionally treats a row whose nid is 0 as absent.
    m_exists = db.Prepare(u"SELECT nid FROM "_s + nodes + u" WHERE title = ? LIMIT 1"_s);
    m_maxNid = db.Prepare(u"SELECT MAX(nid) FROM "_s + nodes + u" LIMIT 1"_s);
    m_insert = db.Prepare(u"INSERT INTO "_s + nodes +
                          u" (nid, title, body, phonetic, created, changed, dict, original) "
                          u"VALUES (?, ?, ?, ?, current_timestamp, ?, ?, ?)"_s);
    // Matches every row with the title, not a single nid. The title is bound last, as placeholder
    // 5.
    m_update = db.Prepare(u"UPDATE "_s + nodes +
                          u" SET body = ?, phonetic = ?, dict = ?, original = ?, "
                          u"changed = current_timestamp WHERE title = ?"_s);
}

PersonalWordWriter::~PersonalWordWriter()
{
    // Statements go before the rollback so that nothing holds the tables.
    m_exists = Statement();
    m_maxNid = Statement();
    m_insert = Statement();
    m_update = Statement();
    if (m_open) {
        try {
            m_db.Exec(u"ROLLBACK"_s);
        } catch (const StoreError&) {
            // SQLite has rolled back already when a statement failed that way.
        }
    }
}

bool PersonalWordWriter::hasWord(const QString& title)
{
    m_exists.bindText(1, title);
    // The statement is reset after each check, so the next call can bind a new title.
    const bool found = m_exists.step() == StepResult::Row && m_exists.columnInt64(0) != 0;
    m_exists.reset();
    return found;
}

int PersonalWordWriter::maxNid()
{
    // 0 when the query gives back no row.
    const int nid = m_maxNid.step() == StepResult::Row ? m_maxNid.columnInt(0) : 0;
    m_maxNid.reset();
    return nid;
}

void PersonalWordWriter::insert(const TNodeRec& rec)
{
    m_insert.bindInt(1, rec.nid);
    m_insert.bindText(2, rec.title);
    m_insert.bindText(3, rec.body);
    m_insert.bindText(4, rec.phonetic);
    m_insert.bindInt(5, rec.changed);
    m_insert.bindText(6, rec.dict);
    m_insert.bindText(7, rec.original);
    // If stepping throws, rowWritten is skipped and the row is not counted.
    stepToEnd(m_insert);
    rowWritten();
}

void PersonalWordWriter::update(const TNodeRec& rec)
{
    m_update.bindText(1, rec.body);
    m_update.bindText(2, rec.phonetic);
    m_update.bindText(3, rec.dict);
    m_update.bindText(4, rec.original);
    m_update.bindText(5, rec.title);
    stepToEnd(m_update);
    rowWritten();
}

void PersonalWordWriter::rowWritten()
{
    // Acts only on the write where the pre-incremented count equals kIndexRebuildAfterRows (2000
    // with the header's value). Writes 1 to 1999 keep the index current through the triggers, and
    // later writes leave it to commit's rebuild.
    if (++m_rows != kIndexRebuildAfterRows || !m_fullTextIndex)
        return;
    const QString schema = SchemaIdentifier(kPersonal) + u"."_s;
    for (const QString& name : FullTextTriggerNames())
        m_db.Exec(u"DROP TRIGGER "_s + schema + name);
    m_triggersDropped = true;
}

void PersonalWordWriter::commit(const std::function<void()>& progress)
{
    // Without dropped triggers the index is already current, so only the count and COMMIT remain.
    if (m_triggersDropped) {
        const QString schema = SchemaIdentifier(kPersonal) + u"."_s;
        // What 'rebuild' does, in pieces with reports between them.
        m_db.Exec(u"INSERT INTO "_s + schema + u"nodes_fts(nodes_fts) VALUES('delete-all')"_s);
        // Copies the next kIndexRebuildRows rows with nid above from, using nid as the index
        // rowid.
        Statement piece =
            m_db.Prepare(u"INSERT INTO "_s + schema +
                         u"nodes_fts(rowid, title, body) SELECT nid, title, body FROM "_s + schema +
                         u"nodes WHERE nid > ? ORDER BY nid LIMIT ?"_s);
        // Finds the highest nid of that same window. A NULL result means no rows remain.
        Statement last = m_db.Prepare(u"SELECT MAX(rowid) FROM (SELECT nid AS rowid FROM "_s +
                                      schema + u"nodes WHERE nid > ? ORDER BY nid LIMIT ?)"_s);
        // Starting below every possible nid lets zero and negative nids into the first piece.
        qint64 from = std::numeric_limits<qint64>::min();
        for (;;) {
            // With nids 1 to 12000 and 5000 rows per piece, the windows end at 5000, 10000 and
            // 12000. The fourth query finds nothing, so there are three pieces and three progress
            // calls.
            last.bindInt64(1, from).bindInt(2, kIndexRebuildRows);
            const bool more = last.step() == StepResult::Row && !last.columnIsNull(0);
            const qint64 to = more ? last.columnInt64(0) : from;
            last.reset();
            if (!more)
                break;
            piece.bindInt64(1, from).bindInt(2, kIndexRebuildRows);
            stepToEnd(piece);
            from = to;
            // If progress throws, m_open stays true and the destructor rolls everything back,
            // including the dropped triggers.
            if (progress)
                progress();
        }
        // Released before the triggers come back and the transaction commits, as the destructor
        // does with its statements.
        piece = Statement();
        last = Statement();
        for (const QString& statement : FullTextTriggerStatements(schema))
            m_db.Exec(statement);
        m_triggersDropped = false;
    }
    // Counted inside the transaction, so the stored count includes this writer's rows.
    SetEntryCount(m_db, kPersonal, CountEntries(m_db, kPersonal));
    m_exists = Statement();
    m_maxNid = Statement();
    m_insert = Statement();
    m_update = Statement();
    m_db.Exec(u"COMMIT"_s);
    // If COMMIT throws, m_open stays true and the destructor issues ROLLBACK.
    m_open = false;
}

} // namespace mivo
