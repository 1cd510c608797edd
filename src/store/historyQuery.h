#pragma once

#include "store/browseConnection.h"
#include "store/historyRowCache.h"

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

// The history browser's own read-only view of histories: its own connection
// on the history file (so a long list never holds the history store's
// statements), the matching row ids, and the columns of one row by RowID.
class THistoryQuery : public TBrowseConnection
{
public:
    THistoryQuery();

    // RowIDs of the rows matching cond, newest (highest RowID) first; rows
    // titled "__google__" never. Throws StoreError (code 5 while another
    // program holds the file locked).
    QList<qint64> MatchingRowIds(const THistoryCondRec& cond);

    // The seven texts of row rowId through the kept row statement; a row that
    // is gone gives empty texts. Throws StoreError.
    TRowData FetchRow(qint64 rowId);
};

} // namespace mivo
