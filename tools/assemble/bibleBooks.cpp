/*
 * Turns the tab-separated books table into BibleBook rows and gives each row a tag of search keys.
 * ParseBookTable checks the shape of each line and rejects a repeated title or English name. It
 * then calls BookTag with the seventh column's space-separated extra keys. ReadBookTable only
 * reads the file as UTF-8 and passes the text on. BookTag builds its keys with compact and addKey,
 * so the first spelling of a key fixes its place and later duplicates are dropped.
 */
#include "bibleBooks.h"

#include "dataBuildError.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace mivo::databuild {
namespace {

// Removes spaces, dashes and dots, so "ê-xơ-tê" becomes "êxơtê"; the case of the letters is left
// as it is.
QString compact(QString text)
{
    text.remove(u' ');
    text.remove(u'-');
    text.remove(u'.');
    return text;
}

void addKey(QStringList& keys, const QString& key)
{
    // Empty keys are dropped and a repeated key is kept only once, so the joined tag has no double
    // spaces or duplicate words.
    if (!key.isEmpty() && !keys.contains(key))
        keys.append(key);
}

} // namespace

QList<BibleBook> ParseBookTable(const QString& text)
{
    QList<BibleBook> books;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // i counts every line of the text, comments and blank lines included, so the number in an
        // error is the line number in the file.
        const QString where = u"books table, line "_s + QString::number(i + 1);
        const QStringList cols = line.split(u'\t');
        if (cols.size() != 7)
            throw DataBuildError(where + u": 7 tab-separated columns expected, found "_s +
                                 QString::number(cols.size()));
        for (qsizetype c = 0; c < cols.size(); ++c) {
            // Every column must equal its own trimmed text. The first six must also be non-empty,
            // while the seventh, the extra keys, may be empty.
            if (cols[c] != cols[c].trimmed() || (c < 6 && cols[c].isEmpty()))
                throw DataBuildError(where + u": empty column or stray spaces"_s);
        }
        BibleBook book;
        book.titleVi = cols[0];
        if (book.titleVi != book.titleVi.toLower())
            throw DataBuildError(where + u": title_vi must be lower case"_s);
        book.abbrVi = cols[1];
        book.abbr1 = cols[2];
        book.abbr2 = cols[3];
        book.abbr3 = cols[4];
        book.abbrEn = cols[5];
        // Only earlier rows are compared, so of two rows with the same title or English name, the
        // second is the one reported.
        for (const BibleBook& other : std::as_const(books)) {
            if (other.titleVi == book.titleVi || other.abbrEn == book.abbrEn)
                throw DataBuildError(where + u": book listed twice"_s);
        }
        book.tag = BookTag(book, cols[6].split(u' ', Qt::SkipEmptyParts));
        books.append(book);
    }
    return books;
}

QList<BibleBook> ReadBookTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataBuildError(u"Cannot read "_s + path + u": "_s + file.errorString());
    return ParseBookTable(QString::fromUtf8(file.readAll()));
}

QString BookTag(const BibleBook& book, const QStringList& extraKeys)
{
    QStringList keys;
    const QString title = compact(book.titleVi);
    addKey(keys, title);
    addKey(keys, FoldDiacritics(title));
    QString words = book.titleVi;
    CapitalizeWords(words);
    addKey(keys, compact(words));
    QString first = book.titleVi;
    if (!first.isEmpty())
        first[0] = first[0].toUpper();
    addKey(keys, compact(first));
    // "1 giăng" is also written "I Giăng".
    static const QStringList roman{u"i"_s, u"ii"_s, u"iii"_s};
    for (qsizetype n = 0; n < roman.size(); ++n) {
        const QString prefix = QString::number(n + 1) + u' ';
        // For "1 giăng" the compacted title is "1giăng"; dropping its first character and putting
        // "i" in front gives "igiăng". Only the digits 1 to 3 followed by a space are matched.
        if (book.titleVi.startsWith(prefix)) {
            addKey(keys, roman[n] + title.mid(1));
            addKey(keys, roman[n] + FoldDiacritics(title.mid(1)));
        }
    }
    for (const QString& abbr : {book.abbrVi, book.abbr1, book.abbr2, book.abbr3, book.abbrEn}) {
        // Abbreviations are lowered after compacting, unlike the title keys above, which also keep
        // their capitalised forms.
        const QString key = compact(abbr).toLower();
        addKey(keys, key);
        addKey(keys, FoldDiacritics(key));
    }
    for (const QString& extra : extraKeys)
        addKey(keys, compact(extra).toLower());
    return keys.join(u' ');
}

} // namespace mivo::databuild
