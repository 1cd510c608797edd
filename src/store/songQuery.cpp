/*
 * Turns the song browser's filter into a SQL WHERE tail with bound texts and reads songs through a
 * browse connection. It also saves and restores favourite marks as comma-separated nids.
 * KaraokeFilterSql feeds MatchingRowIds, which returns RowIDs. FetchRow then reads one of them
 * through the row statement handed to TBrowseConnection. FavSongsText writes the text that
 * RestoreFavouriteSongs parses back, and only into a song file that has no favourites yet.
 */
#include "store/songQuery.h"

#include "store/nodesDatabase.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo {

bool IsFavouriteMark(const QString& favourite)
{
    return favourite == u"y"_s || favourite == u"♥"_s;
}

TKaraokeFilterSql KaraokeFilterSql(const TCondKaraokeRec& cond, int likePatternLimit)
{
    TKaraokeFilterSql sql;
    if (!cond.fullText.isEmpty()) {
        // ?1 is bound to this pattern and ?2 to the folded one. The placeholder numbers of dict
        // and favourite follow from args.size() after each append: with text, dict and favourite
        // the dict is ?3 and the favourite ?4, and with a dict alone it is ?1.
        const QString pattern = u'%' + EscapeLike(cond.fullText) + u'%';
        // The unaccented columns also get the text folded, so "Tình Yêu" finds
        // what "tinh yeu" finds (LIKE ignores the case of plain letters only).
        const QString folded = u'%' + EscapeLike(FoldDiacritics(cond.fullText.toLower())) + u'%';
        // The limit is compared with UTF-8 bytes, not characters. The WHERE tail is still built,
        // but MatchingRowIds returns no ids without running it.
        if (pattern.toUtf8().size() > likePatternLimit || folded.toUtf8().size() > likePatternLimit)
            sql.searchable = false;
        sql.where += u" AND (title_kodau LIKE ?1 ESCAPE '\\' OR title LIKE ?1 ESCAPE '\\'"
                     u" OR body LIKE ?1 ESCAPE '\\' OR composer LIKE ?1 ESCAPE '\\'"
                     u" OR composer_kodau LIKE ?1 ESCAPE '\\' OR body_kodau LIKE ?1 ESCAPE '\\'"
                     u" OR nid LIKE ?1 ESCAPE '\\' OR title_kodau LIKE ?2 ESCAPE '\\'"
                     u" OR composer_kodau LIKE ?2 ESCAPE '\\' OR body_kodau LIKE ?2 ESCAPE '\\')"_s;
        sql.args << pattern << folded;
    }
    if (!cond.dict.isEmpty()) {
        sql.args.append(cond.dict);
        sql.where += u" AND dict = ?"_s + QString::number(sql.args.size());
    }
    // A favourite of only spaces adds no condition, and the bound value is trimmed.
    if (!cond.favourite.trimmed().isEmpty()) {
        sql.args.append(cond.favourite.trimmed());
        sql.where += u" AND favourite = ?"_s + QString::number(sql.args.size());
    }
    return sql;
}

// The five columns are listed in the order FetchRow reads them, indices 0 to 4.
TKaraokeQuery::TKaraokeQuery()
    : TBrowseConnection(
          u"SELECT title, nid, body, composer, favourite FROM nodes WHERE RowID = ?"_s)
{
}

QList<qint64> TKaraokeQuery::MatchingRowIds(const TCondKaraokeRec& cond)
{
    const TKaraokeFilterSql filter = KaraokeFilterSql(cond, likePatternLimit());
    if (!filter.searchable)
        return {};
    // Without the order SQLite may read the ids from an index, in title order.
    return Ids(u"SELECT RowID FROM nodes WHERE 1"_s + filter.where + u" ORDER BY RowID"_s,
               filter.args);
}

TSongRow TKaraokeQuery::FetchRow(qint64 rowId)
{
    TSongRow row;
    ReadRow(rowId, [&row](const Statement& st) {
        row.title = st.columnText(0);
        row.nid = st.columnText(1);
        row.body = st.columnText(2);
        row.composer = st.columnText(3);
        row.favourite = st.columnText(4);
    });
    return row;
}

// Matches only the stored mark 'y' and returns the nid column, not RowIDs.
QList<qint64> TKaraokeQuery::FavouriteNids()
{
    return Ids(u"SELECT nid FROM nodes WHERE favourite = 'y' ORDER BY RowID"_s);
}

// Example: {12, 40} gives ",12,40", and an empty list gives "". When RestoreFavouriteSongs splits
// it, the empty first item fails toLongLong and is skipped.
QString FavSongsText(const QList<qint64>& nids)
{
    QString text;
    for (const qint64 nid : nids)
        text += u',' + QString::number(nid);
    return text;
}

int FavouriteSongCount(TNodesDatabase& db)
{
    return db.QueryValue(u"SELECT count(nid) FROM karaoke.nodes WHERE favourite = 'y'"_s).toInt();
}

int RestoreFavouriteSongs(TNodesDatabase& db, const QString& favSongs)
{
    // A file that already has favourites is left as it is, so the backup never overrides marks
    // made in the file.
    if (favSongs.trimmed().isEmpty() || FavouriteSongCount(db) != 0)
        return 0;
    QList<qint64> nids;
    for (const QString& item : favSongs.split(u',')) {
        bool ok = false;
        const qint64 nid = item.trimmed().toLongLong(&ok);
        if (ok)
            nids.append(nid);
    }
    if (nids.isEmpty())
        return 0;
    // All nids are marked or none. One statement is prepared, then rebound and reset for each nid.
    db.Exec(u"BEGIN"_s);
    try {
        Statement st = db.Prepare(u"UPDATE karaoke.nodes SET favourite = 'y' WHERE nid = ?"_s);
        for (const qint64 nid : nids) {
            st.bindInt64(1, nid);
            st.step();
            st.reset();
        }
        // Releases the prepared statement before COMMIT runs.
        st = Statement();
        db.Exec(u"COMMIT"_s);
    } catch (const StoreError&) {
        try {
            db.Exec(u"ROLLBACK"_s);
        } catch (const StoreError&) {
            // The failure that matters is the one rethrown.
        }
        throw;
    }
    return int(nids.size());
}

} // namespace mivo
