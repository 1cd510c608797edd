#pragma once

#include "store/browseConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mivo {

class TNodesDatabase;

// What the song browser filters by. Every part is optional (empty).
struct TCondKaraokeRec
{
    QString fullText{};  // in the titles, lyrics, composers (accented or not) or nid
    QString dict{};      // exactly this category
    QString favourite{}; // "y": favourites only
};

// The five texts the song browser shows of one song.
struct TSongRow
{
    QString title{};
    QString nid{};
    QString body{};
    QString composer{};
    QString favourite{}; // "y" or "♥" for a favourite, "n" or empty otherwise
};

// True for the favourite marks of a song row: "y" as stored, "♥" as shown.
bool IsFavouriteMark(const QString& favourite);

// The WHERE tail of a filter: " AND ..." with ?N placeholders and the texts to
// bind to them in order. The search text is bound, LIKE wildcards in it are
// escaped; a pattern longer than SQLite accepts finds nothing (searchable false).
struct TKaraokeFilterSql
{
    QString where{};
    QStringList args{};
    bool searchable = true;
};
TKaraokeFilterSql KaraokeFilterSql(const TCondKaraokeRec& cond, int likePatternLimit = 50000);

// The song browser's read-only view of a song file (karaoke.dic): its own
// connection, the matching row ids and the columns of one row by RowID.
class TKaraokeQuery : public TBrowseConnection
{
public:
    TKaraokeQuery();

    // RowIDs of the songs matching cond, in table order (RowID). Throws StoreError.
    QList<qint64> MatchingRowIds(const TCondKaraokeRec& cond);

    // The five texts of row rowId through the kept row statement; a row that
    // is gone gives empty texts. Throws StoreError.
    TSongRow FetchRow(qint64 rowId);

    // The nids of the songs marked "y", in table order. Throws StoreError.
    QList<qint64> FavouriteNids();
};

// The favourites backup (setting FavSongs): every nid preceded by a comma.
QString FavSongsText(const QList<qint64>& nids);

// Songs marked "y" in the dictionary store's attached song file. Throws
// StoreError.
int FavouriteSongCount(TNodesDatabase& db);

// When the attached song file has no favourites (a new or replaced file),
// marks the nids of favSongs ("," separated; blank and non-numeric items are
// skipped) as favourites, in one transaction. The number of nids restored.
// Throws StoreError.
int RestoreFavouriteSongs(TNodesDatabase& db, const QString& favSongs);

} // namespace mivo
