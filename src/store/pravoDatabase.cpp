/*
 * Wraps a keyed TMivoDatabase lesson file with the drill program's queries. Reads go through
 * QueryValue, which turns any StoreError into an empty result. Writes bind every value and report
 * failure as false, except AddNode, which lets StoreError through. The default constructor sets
 * the key before any file name, and the file-name constructor delegates to it, so both open keyed.
 * Begin, Commit and Rollback let a caller group several writes into one transaction.
 */
#include "store/pravoDatabase.h"

#include "config/settings.h"
#include "text/dateText.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// QueryValue gives empty text on failure or when there is no row; counts then read as "0".
QString countOr0(const QString& value)
{
    return value.isEmpty() ? u"0"_s : value;
}

} // namespace

TPravoDatabase::TPravoDatabase()
{
    m_db.setKey(settings::SoundKey());
}

// Delegates first so the key is in place before the file name is set.
TPravoDatabase::TPravoDatabase(const QString& fileName) : TPravoDatabase()
{
    m_db.setFileName(fileName);
}

void TPravoDatabase::Open()
{
    m_db.Open();
}

void TPravoDatabase::Close()
{
    m_db.Close();
}

QString TPravoDatabase::QueryValue(const QString& sql, const QStringList& textArgs)
{
    try {
        Statement st = m_db.Prepare(sql);
        // The arguments are bound in order as text to ?1, ?2, and so on.
        for (qsizetype i = 0; i < textArgs.size(); ++i)
            st.bindText(int(i) + 1, textArgs.at(i));
        if (st.step() != StepResult::Row)
            return QString();
        const QString value = st.columnText(0);
        // A NULL column becomes a non-null empty string. Callers therefore get empty text for a
        // NULL value, for no row and for a failure alike.
        return value.isNull() ? u""_s : value;
    } catch (const StoreError&) {
        return QString();
    }
}

qint64 TPravoDatabase::MaxNodeId()
{
    // An empty string converts to 0, so an empty table (MAX gives NULL) or a failed query both
    // give 0.
    return QueryValue(u"SELECT MAX(id) FROM nodes LIMIT 1"_s).toLongLong();
}

qint64 TPravoDatabase::FindNode(const QString& title, const QString& pos, const QString& unit,
                                int level)
{
    try {
        // Words the drill program wrote itself may leave pos and unit NULL.
        Statement st = m_db.Prepare(u"SELECT id FROM nodes WHERE (title = ?1) AND "
                                    u"(IFNULL(pos, '') = ?2) AND (level = ?3) AND "
                                    u"(IFNULL(unit, '') = ?4) LIMIT 1"_s);
        // Only the title is normalised; pos and unit are compared as given.
        st.bindText(1, NormalizeQuery(title));
        st.bindText(2, pos);
        st.bindInt(3, level);
        st.bindText(4, unit);
        return st.step() == StepResult::Row ? st.columnInt64(0) : 0;
    } catch (const StoreError&) {
        return 0;
    }
}

qint64 TPravoDatabase::AddNode(const TPravoNodeRec& r)
{
    // No try block here: a failed prepare or step reaches the caller as StoreError.
    Statement st = m_db.Prepare(
        u"INSERT INTO nodes (id, ord, title, meaning, phonetic, note, pos, synonyms, antonyms, "
        u"level, is_be, is_name, unit, created_date, loop_, remote, example) "
        u"VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)"_s);
    st.bindInt64(1, r.id);
    // ord takes the same value as id.
    st.bindInt64(2, r.id);
    st.bindText(3, r.title);
    st.bindText(4, r.meaning);
    st.bindText(5, r.phonetic);
    st.bindText(6, r.note);
    st.bindText(7, r.pos);
    st.bindText(8, r.synonyms);
    st.bindText(9, r.antonyms);
    st.bindInt(10, r.level);
    st.bindInt(11, r.is_be);
    st.bindInt(12, r.is_name);
    st.bindText(13, r.unit);
    st.bindText(14, TodayText());
    st.bindInt(15, r.loop_);
    st.bindInt(16, r.remote);
    st.bindText(17, r.example);
    st.step();
    // r.id when it is above 0, otherwise the rowid SQLite reports for this insert.
    return r.id > 0 ? r.id : m_db.lastInsertRowId();
}

bool TPravoDatabase::MarkLoved(qint64 id)
{
    try {
        Statement st = m_db.Prepare(u"UPDATE nodes SET loved_on = ?1 WHERE id = ?2"_s);
        st.bindText(1, NowText());
        st.bindInt64(2, id);
        // Also returns true when no row has this id, since the step's result is not checked.
        st.step();
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

bool TPravoDatabase::AddDayWord(qint64 id)
{
    try {
        const QString today = TodayText();
        Statement found =
            m_db.Prepare(u"SELECT wid FROM wods WHERE date = ?1 AND wid = ?2 LIMIT 1"_s);
        found.bindText(1, today);
        found.bindInt64(2, id);
        // A word already recorded for today is not added again.
        if (found.step() == StepResult::Row)
            return true;
        Statement add = m_db.Prepare(u"INSERT INTO wods (wid, date) VALUES (?1, ?2)"_s);
        add.bindInt64(1, id);
        add.bindText(2, today);
        add.step();
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

QString TPravoDatabase::CountNodes()
{
    return countOr0(QueryValue(u"SELECT COUNT(id) FROM nodes"_s));
}

QString TPravoDatabase::CountLoved()
{
    return countOr0(QueryValue(u"SELECT COUNT(id) FROM nodes WHERE loved_on IS NOT NULL"_s));
}

bool TPravoDatabase::exec(const QString& sql)
{
    try {
        m_db.Exec(sql);
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

bool TPravoDatabase::Begin()
{
    // IMMEDIATE takes the write lock at the start, so a competing writer makes Begin return false.
    return exec(u"BEGIN IMMEDIATE"_s);
}

bool TPravoDatabase::Commit()
{
    return exec(u"COMMIT"_s);
}

void TPravoDatabase::Rollback()
{
    // Any failure is ignored.
    exec(u"ROLLBACK"_s);
}

} // namespace mivo
