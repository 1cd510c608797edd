#include "store/historyQuery.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace mivo {

QString EscapeLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

THistoryFilterSql HistoryFilterSql(const THistoryCondRec& cond, int likePatternLimit)
{
    THistoryFilterSql sql;
    if (!cond.fullText.isEmpty()) {
        const QString pattern = u'%' + EscapeLike(cond.fullText) + u'%';
        // SQLite refuses a longer pattern with an error; such a text is in no row
        // anyone typed it into, so the list is simply empty.
        if (pattern.toUtf8().size() > likePatternLimit)
            sql.searchable = false;
        sql.where += u" AND (title LIKE ?1 ESCAPE '\\' OR dic_name LIKE ?1 ESCAPE '\\'"
                     u" OR searched_on LIKE ?1 ESCAPE '\\' OR note LIKE ?1 ESCAPE '\\')"_s;
        sql.args.append(pattern);
    }
    if (!cond.dicName.isEmpty()) {
        sql.args.append(cond.dicName);
        sql.where += u" AND dic_name = ?"_s + QString::number(sql.args.size());
    }
    if (!cond.learned.isEmpty()) {
        sql.args.append(cond.learned);
        sql.where += u" AND substr(learned, 1, 1) = ?"_s + QString::number(sql.args.size());
    }
    return sql;
}

void THistoryQuery::open(const QString& file, const QString& key)
{
    if (m_db.isOpen() && m_db.fileName() == file && m_db.key() == key)
        return;
    close();
    m_db.setFileName(file);
    m_db.setKey(key);
    ensureOpen();
}

void THistoryQuery::ensureOpen()
{
    if (!m_db.isOpen())
        m_db.Open();
    if (m_db.handle())
        sqlite3_busy_timeout(m_db.handle(), kBusyTimeoutMs);
}

void THistoryQuery::close()
{
    m_rowStatement = Statement();
    m_db.Close();
}

QList<qint64> THistoryQuery::MatchingRowIds(const THistoryCondRec& cond)
{
    QList<qint64> ids;
    ensureOpen();
    int limit = 50000;
    if (m_db.handle())
        limit = sqlite3_limit(m_db.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    const THistoryFilterSql filter = HistoryFilterSql(cond, limit);
    if (!filter.searchable)
        return ids;
    Statement st = m_db.Prepare(u"SELECT RowID FROM histories WHERE title <> '__google__'"_s +
                                filter.where + u" ORDER BY RowID DESC"_s);
    for (int i = 0; i < filter.args.size(); ++i)
        st.bindText(i + 1, filter.args.at(i));
    while (st.step() == StepResult::Row)
        ids.append(st.columnInt64(0));
    return ids;
}

TRowData THistoryQuery::FetchRow(qint64 rowId)
{
    if (!m_rowStatement.isValid()) {
        ensureOpen();
        m_rowStatement = m_db.Prepare(
            u"SELECT title, ID, h.dic_name, strftime('%d-%m-%Y', searched_on, 'localtime') "
            u"AS searched_on, learned, user, note FROM histories h WHERE RowID = ?"_s);
    }
    TRowData row;
    try {
        m_rowStatement.bindInt64(1, rowId);
        if (m_rowStatement.step() == StepResult::Row) {
            row.title = m_rowStatement.columnText(0);
            row.ID = m_rowStatement.columnText(1);
            row.dic_name = m_rowStatement.columnText(2);
            row.searched_on = m_rowStatement.columnText(3);
            row.learned = m_rowStatement.columnText(4);
            row.user = m_rowStatement.columnText(5);
            row.note = m_rowStatement.columnText(6);
        }
    } catch (const StoreError&) {
        // A failed preparation is tried again next time; a failed step must not
        // leave the statement holding the file's read lock.
        if (m_rowStatement.isValid())
            m_rowStatement.reset();
        else
            m_rowStatement = Statement();
        throw;
    }
    // Reset at once: a statement left on its row keeps other programs from
    // writing the file.
    m_rowStatement.reset();
    return row;
}

} // namespace mivo
