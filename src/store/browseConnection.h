#pragma once

#include "store/mivoDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace mivo {

// Text with \, % and _ escaped by '\' for "LIKE ? ESCAPE '\'".
QString EscapeLike(const QString& text);

// The longest LIKE pattern, in bytes, that db's connection accepts; 50000
// (SQLite's default) while it is closed.
int LikePatternLimit(const TMivoDatabase& db);

// Column 0 of every row of sql, the texts bound to ?1, ?2, ... in order.
// Throws StoreError.
QList<qint64> Int64Column(TMivoDatabase& db, const QString& sql, const QStringList& args = {});

// A file another program holds right now (SQLITE_BUSY or SQLITE_LOCKED).
bool IsLockedElsewhere(const StoreError& error);

// The read-only connection of its own that a browsing window's query keeps on
// one file, so that a long list never holds a store's statements: a short
// busy timeout, and one statement that reads a row by RowID, prepared on first
// use and kept. Queries derive from it and add their filters.
class TBrowseConnection
{
public:
    // How long a statement waits for another connection's lock before the
    // store's busy retries; kept short so a locked file cannot freeze a window.
    static constexpr int kBusyTimeoutMs = 50;

    // rowSql reads one row with its RowID bound to ?1.
    explicit TBrowseConnection(QString rowSql) : m_rowSql(std::move(rowSql)) {}

    // Opens (again) on file with pass phrase key; a no-op when already open on
    // them. Never throws: a file that cannot be read shows in the queries.
    void open(const QString& file, const QString& key);
    void close();
    QString fileName() const { return m_db.fileName(); }

protected:
    // Opens a closed connection (a file that was missing may be back) and
    // sets its busy timeout.
    void ensureOpen();
    // LikePatternLimit of the (opened) connection.
    int likePatternLimit();
    // Int64Column on the (opened) connection.
    QList<qint64> Ids(const QString& sql, const QStringList& args = {});
    // Steps the row statement on rowId and hands the row to read; nothing is
    // read when the row is gone. The statement is reset at once, so it holds
    // no lock between two rows. Throws StoreError; a statement that could not
    // be prepared is prepared again next time.
    void ReadRow(qint64 rowId, const std::function<void(const Statement& row)>& read);

private:
    TMivoDatabase m_db;
    QString m_rowSql;
    Statement m_rowStatement;
};

} // namespace mivo
