/*
 * Turns the plain King James text into chapters and writes them as the Bible dictionary.
 * DumpBibleText or a file supplies the text, and ParseBibleText splits it into chapters and
 * verses. BuildBibleDictionary first checks the chapters against the books table. It then writes
 * the books, the source line and one HTML node per chapter, built by ChapterBody. Nothing is
 * written until the whole text has passed the check.
 */
#include "bibleBuilder.h"

#include "dataBuildError.h"
#include "outputFiles.h"
#include "store/dictionaryWriter.h"
#include "text/textHelpers.h"

#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace mivo::databuild {

QList<BibleChapter> ParseBibleText(const QString& text)
{
    static const QRegularExpression header(u"^(\\S.*\\S) (\\d+)$"_s);
    static const QRegularExpression verse(u"^\\s+(\\d+) (.*)$"_s);
    QList<BibleChapter> chapters;
    // Starts true so that a heading on the very first line counts as following a blank line.
    bool afterBlank = true;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty()) {
            afterBlank = true;
            continue;
        }
        const bool wasAfterBlank = afterBlank;
        afterBlank = false;
        // A line shaped like "Book N" opens a chapter only right after a blank line; anywhere else
        // it counts as verse text. Verse lines start with whitespace, so they never match the
        // heading pattern, which needs a non-space first character. The line "1 John 3" gives book
        // "1 John" and chapter 3.
        if (const auto m = header.match(line); m.hasMatch() && wasAfterBlank) {
            BibleChapter chapter;
            chapter.book = m.captured(1);
            chapter.number = m.captured(2).toInt();
            chapters.append(chapter);
            continue;
        }
        if (chapters.isEmpty())
            throw DataBuildError(u"Bible text, line "_s + QString::number(i + 1) +
                                 u": text before the first chapter heading"_s);
        QList<BibleVerse>& verses = chapters.last().verses;
        // An indented "  N text" line starts a new verse. Any other line is joined with one space
        // to the last verse, which rejoins the lines the program wrapped.
        if (const auto m = verse.match(line); m.hasMatch()) {
            verses.append(BibleVerse{m.captured(1).toInt(), m.captured(2).trimmed()});
        } else if (!verses.isEmpty()) {
            verses.last().text += u' ' + line.trimmed();
        } else {
            throw DataBuildError(u"Bible text, line "_s + QString::number(i + 1) +
                                 u": text before the first verse"_s);
        }
    }
    return chapters;
}

QString DumpBibleText(const QString& program, const QString& dataFile)
{
    // The arguments go to the program as a list without a shell, so a data file path with spaces
    // needs no quoting.
    QStringList args{u"-l99999"_s};
    if (!dataFile.isEmpty())
        args << u"-d"_s << dataFile;
    args << u"Gen1:1-Rev22:21"_s;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, args, QIODevice::ReadWrite);
    if (!process.waitForStarted())
        throw DataBuildError(u"Cannot start "_s + program + u" (Debian package bible-kjv): "_s +
                             process.errorString());
    // The program gets no input; closing its stdin gives it end of file at once.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // A crash or a nonzero exit code throws with the program's stderr in the message. Only a
    // normal exit with code 0 returns stdout, decoded as UTF-8.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw DataBuildError(program + u" failed: "_s +
                             QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString ChapterBody(const BibleChapter& chapter)
{
    QString body;
    // Verse text is HTML-escaped, but the verse numbers are not. Each verse ends with "<br />", so
    // a chapter with verses always ends with a tag.
    for (const BibleVerse& v : chapter.verses)
        body += u"<sup>"_s + QString::number(v.number) + u"</sup>"_s + v.text.toHtmlEscaped() +
                u"<br />"_s;
    return body;
}

void BuildBibleDictionary(const QString& output, const QString& passPhrase,
                          const QList<BibleBook>& books, const QList<BibleChapter>& chapters,
                          const QString& source)
{
    // Check the whole text against the table before writing anything.
    qsizetype bookIndex = -1;
    int lastChapter = 0;
    QList<qsizetype> bookOf;
    for (const BibleChapter& c : chapters) {
        // Chapters must walk the books table in order: a change of English name must land on the
        // very next row. For the table Genesis, Exodus and the chapters Genesis 1, Genesis 2,
        // Exodus 1, bookOf becomes 0, 0, 1. An Exodus 2 right after Genesis 2 fails, because
        // lastChapter was reset to 0.
        if (bookIndex < 0 || books[bookIndex].abbrEn != c.book) {
            ++bookIndex;
            lastChapter = 0;
            if (bookIndex >= books.size() || books[bookIndex].abbrEn != c.book)
                throw DataBuildError(u"Bible text: book \""_s + c.book +
                                     u"\" is not the next book of the books table"_s);
        }
        if (c.number != lastChapter + 1)
            throw DataBuildError(u"Bible text: "_s + c.book + u" "_s + QString::number(c.number) +
                                 u" does not follow chapter "_s + QString::number(lastChapter));
        if (c.verses.isEmpty())
            throw DataBuildError(u"Bible text: "_s + c.book + u" "_s + QString::number(c.number) +
                                 u" has no verses"_s);
        lastChapter = c.number;
        bookOf.append(bookIndex);
    }
    // Books at the end of the table that never appear leave bookIndex short, and the message
    // counts them. With 66 rows and chapters only up to index 63, it reports 2.
    if (bookIndex + 1 != books.size())
        throw DataBuildError(u"Bible text: "_s + QString::number(books.size() - bookIndex - 1) +
                             u" books of the books table have no chapters"_s);

    PrepareOutput(output);
    DictionaryWriter::Options options;
    // Requests the books and source tables that addBook and addSource fill below.
    options.tables = DictionaryWriter::Books | DictionaryWriter::Source;
    DictionaryWriter writer(output, passPhrase, options);
    for (const BibleBook& b : books)
        writer.addBook(b.titleVi, b.abbrVi, b.abbr1, b.abbr2, b.abbr3, b.abbrEn, b.tag);
    writer.addSource(source);
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        const BibleChapter& c = chapters[i];
        const QString number = QString::number(c.number);
        // bookOf maps each chapter back to its table row. The nid is the chapter's 1-based
        // position across the whole text, so the first chapter gets 1. The title uses the
        // capitalised book title and link_id the lower-case one, each followed by a space and the
        // chapter number.
        QString display = books[bookOf[i]].titleVi;
        CapitalizeWords(display);
        // nid, title, body, phonetic, created, changed, dict, original,
        // synonyms, antonyms, related, picture, link_id, has_sound
        const QVariantList values{QVariant(int(i + 1)),
                                  QVariant(display + u' ' + number),
                                  QVariant(ChapterBody(c)),
                                  QVariant(), // phonetic
                                  QVariant(), // created
                                  QVariant(), // changed
                                  QVariant(display),
                                  QVariant(), // original
                                  QVariant(), // synonyms
                                  QVariant(), // antonyms
                                  QVariant(), // related
                                  QVariant(), // picture
                                  QVariant(books[bookOf[i]].titleVi + u' ' + number),
                                  QVariant(0)};
        writer.addNodeValues(values);
    }
    writer.finish();
}

} // namespace mivo::databuild
