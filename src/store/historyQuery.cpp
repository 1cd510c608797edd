/*
 * Turns the history browser's filter into a parameterised WHERE tail and runs it over histories
 * through a TBrowseConnection, then reads single rows by RowID with the statement handed to the
 * base constructor. MatchingRowIds builds the filter and returns nothing, without querying, when
 * the pattern is too long. Otherwise it returns the matching RowIDs, newest first. FetchRow copies
 * the seven columns of one row into a TRowData.
 */
#include "store/historyQuery.h"

using namespace Qt::StringLiterals;

namespace mivo {

THistoryFilterSql HistoryFilterSql(const THistoryCondRec& cond, int likePatternLimit)
{
    THistoryFilterSql sql;
    if (!cond.fullText.isEmpty()) {
        const QString pattern = u'%' + EscapeLike(cond.fullText) + u'%';
        // SQLite refuses a longer pattern with an error; such a text is in no row
        // anyone typed it into, so the list is simply empty.
        if (pattern.toUtf8().size() > likePatternLimit)
            sql.searchable = false;
        // The four columns share ?1, so the pattern is bound once. The where text is added even
        // when searchable is false, so callers must check searchable first.
        sql.where += u" AND (title LIKE ?1 ESCAPE '\\' OR dic_name LIKE ?1 ESCAPE '\\'"
                     u" OR searched_on LIKE ?1 ESCAPE '\\' OR note LIKE ?1 ESCAPE '\\')"_s;
        sql.args.append(pattern);
    }
    if (!cond.dicName.isEmpty()) {
        // Each argument is appended before its placeholder is numbered, so the number is its
        // position. With fullText and dicName, dicName is ?2; without fullText, it is ?1.
        sql.args.append(cond.dicName);
        sql.where += u" AND dic_name = ?"_s + QString::number(sql.args.size());
    }
    if (!cond.learned.isEmpty()) {
        sql.args.append(cond.learned);
        // Only the first character is compared, so "r" matches "rồi" and "c" matches "chưa".
        sql.where += u" AND substr(learned, 1, 1) = ?"_s + QString::number(sql.args.size());
    }
    return sql;
}

// The column order here is the order FetchRow reads. searched_on comes back as day-month-year in
// local time.
THistoryQuery::THistoryQuery()
    : TBrowseConnection(
          u"SELECT title, ID, h.dic_name, strftime('%d-%m-%Y', searched_on, 'localtime') "
          u"AS searched_on, learned, user, note FROM histories h WHERE RowID = ?"_s)
{
}

QList<qint64> THistoryQuery::MatchingRowIds(const THistoryCondRec& cond)
{
    const THistoryFilterSql filter = HistoryFilterSql(cond, likePatternLimit());
    if (!filter.searchable)
        return {};
    return Ids(u"SELECT RowID FROM histories WHERE title <> '__google__'"_s + filter.where +
                   u" ORDER BY RowID DESC"_s,
               filter.args);
}

TRowData THistoryQuery::FetchRow(qint64 rowId)
{
    TRowData row;
    ReadRow(rowId, [&row](const Statement& st) {
        row.title = st.columnText(0);
        row.ID = st.columnText(1);
        row.dic_name = st.columnText(2);
        row.searched_on = st.columnText(3);
        row.learned = st.columnText(4);
        row.user = st.columnText(5);
        row.note = st.columnText(6);
    });
    return row;
}

} // namespace mivo
