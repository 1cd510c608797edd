#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mivo::databuild {

// One row of the books table of the "Bible" dictionary. Row order is book order.
struct BibleBook
{
    QString titleVi; // lower case, as the scripture lookup's helpers query it
    QString abbrVi;
    QString abbr1;
    QString abbr2;
    QString abbr3;
    QString abbrEn; // the book name as the KJV text names it
    QString tag;    // search keys without spaces and dashes
};

// Reads data/bible/books.tsv: '#' lines and blank lines are skipped, every other
// line has seven tab-separated columns (title_vi, abbr_vi, abbr1, abbr2, abbr3,
// abbr_en, extra keys), only the last may be empty. title_vi must be lower case. Throws
// DataBuildError naming the line on any other shape.
QList<BibleBook> ReadBookTable(const QString& path);
QList<BibleBook> ParseBookTable(const QString& text);

// The tag of a book: its title and abbreviations with spaces, dashes and dots
// removed, in lower case, with and without diacritics, in the capitalisation
// a user types a title in (so "Êxơtê" finds "ê-xơ-tê" although LIKE ignores
// case only for ASCII letters), numbered books also with Roman numerals
// ("igiăng"), plus the extra keys. Space-separated, no
// duplicates.
QString BookTag(const BibleBook& book, const QStringList& extraKeys);

} // namespace mivo::databuild
