/*
 * Gives a browsing window a database connection of its own on one file. open() replaces the
 * connection only when the file or key changes, and ensureOpen() reopens a closed connection and
 * sets the short busy timeout before Ids() or ReadRow() runs. ReadRow keeps one prepared statement
 * across calls, and close() drops that statement along with the connection it was prepared on. The
 * free helpers escape LIKE text, read the pattern-length limit, collect one integer column and
 * recognise lock errors.
 */
#include "store/browseConnection.h"

#include <sqlite3.h>

namespace mivo {

QString EscapeLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // A backslash goes in front of each backslash, percent or underscore, so "a_b%" becomes
    // "a\_b\%", and under ESCAPE '\' those characters only match themselves.
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

int LikePatternLimit(const TMivoDatabase& db)
{
    if (!db.handle())
        return 50000;
    // A new value of -1 only reads the current limit; it leaves the limit unchanged.
    return sqlite3_limit(db.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
}

QList<qint64> Int64Column(TMivoDatabase& db, const QString& sql, const QStringList& args)
{
    Statement st = db.Prepare(sql);
    // Placeholders count from 1, so args[0] binds to ?1.
    for (int i = 0; i < args.size(); ++i)
        st.bindText(i + 1, args.at(i));
    QList<qint64> values;
    while (st.step() == StepResult::Row)
        values.append(st.columnInt64(0));
    return values;
}

bool IsLockedElsewhere(const StoreError& error)
{
    return error.code() == SQLITE_BUSY || error.code() == SQLITE_LOCKED;
}

void TBrowseConnection::open(const QString& file, const QString& key)
{
    // An open connection on the same file and key is kept, and so is its prepared row statement.
    if (m_db.isOpen() && m_db.fileName() == file && m_db.key() == key)
        return;
    // Closing first also drops the row statement, which belongs to the old connection.
    close();
    m_db.setFileName(file);
    m_db.setKey(key);
    ensureOpen();
}

void TBrowseConnection::ensureOpen()
{
    if (!m_db.isOpen())
        m_db.Open();
    // The timeout is set on every call that finds a handle, so a connection that opens late, after
    // a missing file comes back, gets it too.
    if (m_db.handle())
        sqlite3_busy_timeout(m_db.handle(), kBusyTimeoutMs);
}

void TBrowseConnection::close()
{
    // The kept statement is released before its connection closes.
    m_rowStatement = Statement();
    m_db.Close();
}

int TBrowseConnection::likePatternLimit()
{
    ensureOpen();
    return LikePatternLimit(m_db);
}

QList<qint64> TBrowseConnection::Ids(const QString& sql, const QStringList& args)
{
    ensureOpen();
    return Int64Column(m_db, sql, args);
}

void TBrowseConnection::ReadRow(qint64 rowId, const std::function<void(const Statement& row)>& read)
{
    // Prepared on first use, or again after an earlier preparation failed and left the statement
    // invalid.
    if (!m_rowStatement.isValid()) {
        ensureOpen();
        m_rowStatement = m_db.Prepare(m_rowSql);
    }
    try {
        m_rowStatement.bindInt64(1, rowId);
        if (m_rowStatement.step() == StepResult::Row)
            read(m_rowStatement);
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
}

} // namespace mivo
