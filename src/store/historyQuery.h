#pragma once

#include "store/historyRowCache.h"
#include "store/mivoDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mivo {

// What the history browser filters by. Every part is optional (empty).
struct THistoryCondRec
{
    QString fullText{}; // in title, dic_name, searched_on or note, as typed
    QString dicName{};  // exactly this dictionary
    QString learned{};  // "r": rows marked learned, "c": rows not marked learned
};

// The WHERE tail of a filter: " AND ..." with ? placeholders, and the texts
// to bind to them in order. User text never enters the SQL itself; LIKE
// wildcards in it are escaped with '\' so "%" finds a percent sign.
struct THistoryFilterSql
{
    QString where{};
    QStringList args{};
    // False when the search text is longer than SQLite accepts in a LIKE
    // pattern: nothing can match, the query is not run.
    bool searchable = true;
};
THistoryFilterSql HistoryFilterSql(const THistoryCondRec& cond, int likePatternLimit = 50000);

// Text with \, % and _ escaped by '\' for "LIKE ? ESCAPE '\'".
QString EscapeLike(const QString& text);

// The history browser's own read-only view of histories: its own connection
// on the history file (so a long list never holds the history store's
// statements), the matching row ids, and the columns of one row by RowID.
class THistoryQuery
{
public:
    // How long a statement waits for another connection's lock before the
    // store's busy retries; kept short so a locked file cannot freeze a window.
    static constexpr int kBusyTimeoutMs = 50;

    // Opens (again) on file with pass phrase key; a no-op when already open on
    // them. Never throws: a file that cannot be read shows in the queries.
    void open(const QString& file, const QString& key);
    void close();
    QString fileName() const { return m_db.fileName(); }

    // RowIDs of the rows matching cond, newest (highest RowID) first; rows
    // titled "__google__" never. Throws StoreError (code 5 while another
    // program holds the file locked).
    QList<qint64> MatchingRowIds(const THistoryCondRec& cond);

    // The seven texts of row rowId through one statement prepared on first use
    // and kept; a row that is gone gives empty texts. Throws StoreError; a
    // statement that could not be prepared is prepared again next time.
    TRowData FetchRow(qint64 rowId);

private:
    // Opens a closed connection (a file that was missing may be back) and
    // sets its busy timeout.
    void ensureOpen();

    TMivoDatabase m_db;
    Statement m_rowStatement;
};

} // namespace mivo
