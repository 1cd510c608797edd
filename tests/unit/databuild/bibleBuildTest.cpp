/*
 * Tests the Bible dictionary builder and the lookups it serves. ParseBibleText turns the
 * chapter-and-verse text of the bible program into BibleChapter records, joining wrapped lines to
 * the verse before. ParseBookTable reads tab-separated book rows into BibleBook records carrying a
 * space-separated search tag. BuildBibleDictionary checks the chapters against the book table and
 * writes the dictionary. The built file is opened through BuiltDictionaryFolder and queried with
 * Lookup and the chapter and book navigation helpers.
 */
#include "bibleBuilder.h"
#include "dataBuildError.h"
#include "databuildTestHelpers.h"

#include "store/lookup.h"
#include "store/scripture.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::databuild;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Seven tab-separated columns per row: the lower-case title, five name forms ending with the
// English name the text uses, and a form without diacritics. The hash line and the blank line are
// skipped.
const QString kBooks = u"# two books\n"
                       u"giăng\tGi\tGiăng\tJoh\tJn\tJohn\tgiang\n"
                       u"\n"
                       u"ê-phê-sô\tEp\tÊ-phê-sô\tEph\tEphes\tEphesians\tepheso\n"_s;

// As `bible -l99999` prints it, with one verse wrapped onto a second line.
const QString kText = u"\nJohn 1\n\n"
                      u"  1 In the beginning was the Word.\n"
                      u"  2 The same was in the beginning with God.\n"
                      u"  3 All things were made by him; & without him\n"
                      u"was not any thing made <that> was made.\n"
                      u"\nJohn 2\n\n"
                      u"  1 And the third day there was a marriage in Cana of Galilee.\n"
                      u"  2 And both Jesus was called, and his disciples, to the marriage.\n"
                      u"  3 And when they wanted wine, the mother of Jesus saith unto him.\n"
                      u"\nEphesians 1\n\n"
                      u"  1 Paul, an apostle of Jesus Christ by the will of God.\n"
                      u"  2 Grace be to you, and peace.\n"_s;

TEST(BibleBuild, ParsesChaptersVersesAndWrappedLines)
{
    // The line after verse 3 has no leading number, so it is appended to verse 3 with a single
    // space.
    const QList<BibleChapter> chapters = ParseBibleText(kText);
    ASSERT_EQ(chapters.size(), 3);
    EXPECT_EQ(chapters[0].book, u"John"_s);
    EXPECT_EQ(chapters[0].number, 1);
    EXPECT_EQ(chapters[1].number, 2);
    EXPECT_EQ(chapters[2].book, u"Ephesians"_s);
    ASSERT_EQ(chapters[0].verses.size(), 3);
    EXPECT_EQ(chapters[0].verses[2].number, 3);
    EXPECT_EQ(
        chapters[0].verses[2].text,
        u"All things were made by him; & without him was not any thing made <that> was made."_s);

    // ChapterBody escapes &, < and > as HTML and writes each verse as a sup number, the text and a
    // line break.
    EXPECT_EQ(ChapterBody(chapters[0]),
              u"<sup>1</sup>In the beginning was the Word.<br />"
              u"<sup>2</sup>The same was in the beginning with God.<br />"
              u"<sup>3</sup>All things were made by him; &amp; without him was not any thing "
              u"made &lt;that&gt; was made.<br />"_s);

    // A verse line before any chapter heading throws.
    EXPECT_THROW(ParseBibleText(u"  1 a verse before any chapter\n"_s), DataBuildError);
}

TEST(BibleBuild, BookTableRowsAndTags)
{
    const QList<BibleBook> books = ParseBookTable(kBooks);
    ASSERT_EQ(books.size(), 2);
    EXPECT_EQ(books[1].titleVi, u"ê-phê-sô"_s);
    EXPECT_EQ(books[1].abbrEn, u"Ephesians"_s);
    // Tag keys are separated by single spaces. removeDuplicates returning 0 below shows that no
    // key appears twice.
    QStringList tag = books[1].tag.split(u' ');
    // Lower case, without diacritics, as typed with a capital, abbreviations.
    for (const QString& key : {u"êphêsô"_s, u"epheso"_s, u"Êphêsô"_s, u"eph"_s, u"ephesians"_s})
        EXPECT_TRUE(tag.contains(key)) << key.toStdString() << " in " << books[1].tag.toStdString();
    EXPECT_EQ(tag.removeDuplicates(), 0);

    const QStringList broken = {
        u"giăng\tGi\tGiăng\tJoh\tJn\tJohn\n"_s,    // six columns
        u"Giăng\tGi\tGiăng\tJoh\tJn\tJohn\tx\n"_s, // title not lower case
        u"giăng\tGi\t\tJoh\tJn\tJohn\tx\n"_s,      // empty abbreviation
        u"giăng\tGi\tGiăng\tJoh\tJn\tJohn\tx\n"
        u"giăng\tGx\tGiăng\tJoh\tJn\tJohn2\tx\n"_s, // book twice
    };
    for (const QString& text : broken)
        EXPECT_THROW(ParseBookTable(text), DataBuildError) << text.toStdString();
}

TEST(BibleBuild, ShippedBookTableHasTheSixtySixBooksWithDistinctKeys)
{
    // MIVO_DATA_DIR is a string macro joined at compile time to the shipped table's path.
    const QList<BibleBook> books = ReadBookTable(QStringLiteral(MIVO_DATA_DIR "/bible/books.tsv"));
    ASSERT_EQ(books.size(), 66);
    EXPECT_EQ(books[0].titleVi, u"sáng thế ký"_s);
    EXPECT_EQ(books[1].titleVi, u"xuất ê-díp-tô ký"_s);
    EXPECT_EQ(books[42].titleVi, u"giăng"_s);
    EXPECT_EQ(books[42].abbrEn, u"John"_s);
    EXPECT_EQ(books[65].titleVi, u"khải huyền"_s);
    EXPECT_TRUE(books[61].tag.split(u' ').contains(u"igiăng"_s)) << books[61].tag.toStdString();
    // The lookup takes the first book whose title or any abbreviation equals
    // the key: a key shared by two books would hide the later one.
    QHash<QString, QString> owner;
    // owner records the first title for each key. A later book reusing that key fails, while one
    // book repeating its own key passes.
    for (const BibleBook& b : books) {
        for (const QString& key : {b.titleVi, b.abbrVi, b.abbr1, b.abbr2, b.abbr3, b.abbrEn}) {
            const auto it = owner.constFind(key);
            EXPECT_TRUE(it == owner.constEnd() || *it == b.titleVi)
                << key.toStdString() << " used by " << it->toStdString() << " and "
                << b.titleVi.toStdString();
            owner.insert(key, b.titleVi);
        }
    }
}

TEST(BibleBuild, TextMustFollowTheBookTable)
{
    // Each broken chapter list must throw and leave no output file. The breaks are chapters that
    // do not start at 1, a book name absent from the table, and a table book with no chapters.
    const QList<BibleBook> books = ParseBookTable(kBooks);
    QTemporaryDir dir;
    const QString out = dir.filePath(u"Bible.dic"_s);
    QList<BibleChapter> chapters = ParseBibleText(kText);

    QList<BibleChapter> gap = chapters;
    gap.removeAt(0); // John starts at chapter 2
    QList<BibleChapter> unknown = chapters;
    unknown[2].book = u"Hebrews"_s;
    QList<BibleChapter> missingBook = chapters.mid(0, 2);
    for (const auto& text : {gap, unknown, missingBook}) {
        EXPECT_THROW(BuildBibleDictionary(out, QString(), books, text, u"src"_s), DataBuildError);
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(BibleBuild, BuiltDictionaryServesScriptureLookups)
{
    BuiltDictionaryFolder folder;
    // Builds into the folder's dic/ with the fixture key. open() then catalogues the personal
    // dictionary and Bible and opens the stores.
    BuildBibleDictionary(folder.path(u"Bible"_s), folder.fx.key(), ParseBookTable(kBooks),
                         ParseBibleText(kText), u"King James Version"_s);
    TNodesDatabase& db = folder.open({u"Bible"_s});

    // Layout: chapters in rowid order with lower-case keys, books in order.
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(link_id, '|') FROM Bible.nodes"_s),
              u"giăng 1|giăng 2|ê-phê-sô 1"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(title, '|') FROM Bible.nodes"_s),
              u"Giăng 1|Giăng 2|Ê-phê-sô 1"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(title_vi, '|') FROM Bible.books"_s),
              u"giăng|ê-phê-sô"_s);
    // The source name given to the builder is stored here, and each looked-up body below must
    // mention it.
    EXPECT_EQ(db.QueryValue(u"SELECT title FROM Bible.source"_s), u"King James Version"_s);

    struct Case
    {
        QString word;
        QString title;
        QString highlight; // empty: none expected
    };
    // The cases use a chapter:verse, a verse range, an English abbreviation with a dot separator,
    // the full English name, and a chapter range. The chapter range gets a combined title and no
    // highlight. Otherwise the highlight is the verse HTML starting at the first verse asked for.
    const QList<Case> cases = {
        {u"giăng 2:2"_s, u"Giăng 2"_s,
         u"<sup>2</sup>And both Jesus was called, and his disciples, to the marriage.<br />"_s},
        {u"giăng 1:2-3"_s, u"Giăng 1"_s,
         u"<sup>2</sup>The same was in the beginning with God.<br /><sup>3</sup>All things"_s},
        {u"Jn 2.3"_s, u"Giăng 2"_s,
         u"<sup>3</sup>And when they wanted wine, the mother of Jesus saith unto him.<br />"_s},
        {u"giăng 1-2"_s, u"Giăng 1-2"_s, QString()},
        {u"Ephesians 1:1"_s, u"Ê-phê-sô 1"_s, u"<sup>1</sup>Paul"_s},
    };
    for (const Case& c : cases) {
        TNodeRec entry;
        Lookup(db, c.word, u"Bible"_s, entry);
        EXPECT_EQ(entry.title, c.title) << c.word.toStdString();
        EXPECT_EQ(entry.dic_name, u"Bible"_s) << c.word.toStdString();
        EXPECT_TRUE(entry.body.contains(u"Source: King James Version"_s)) << c.word.toStdString();
        if (c.highlight.isEmpty())
            EXPECT_TRUE(entry.highlight.isEmpty()) << c.word.toStdString();
        else
            EXPECT_TRUE(entry.highlight.startsWith(c.highlight))
                << c.word.toStdString() << ": " << entry.highlight.toStdString();
    }
    // The last verse of a chapter runs to the end of the body.
    TNodeRec last;
    Lookup(db, u"giăng 1:3"_s, u"Bible"_s, last);
    EXPECT_TRUE(last.highlight.endsWith(u"made &lt;that&gt; was made.<br />"_s))
        << last.highlight.toStdString();

    // Navigation between chapters and books follows rowid order.
    EXPECT_EQ(NextChapterLink(db, u"giăng 2"_s), u"ê-phê-sô 1"_s);
    EXPECT_EQ(PrevChapterLink(db, u"Giăng 2"_s), u"giăng 1"_s);
    EXPECT_EQ(NextBookTitle(db, u"Giăng"_s), u"ê-phê-sô"_s);
    EXPECT_EQ(PrevBookTitle(db, u"giăng"_s), QString());
}

TEST(BibleBuild, DebianBibleProgramGivesTheWholeText)
{
    // Skipped when no bible program is found on the search path.
    if (QStandardPaths::findExecutable(u"bible"_s).isEmpty())
        GTEST_SKIP() << "bible (Debian package bible-kjv) is not installed";
    // The full dump must give 1189 chapters and 31102 verses. Its first and last chapters must
    // name the English titles of the table's first and last rows.
    const QList<BibleChapter> chapters = ParseBibleText(DumpBibleText(u"bible"_s));
    qsizetype verses = 0;
    for (const BibleChapter& c : chapters)
        verses += c.verses.size();
    EXPECT_EQ(chapters.size(), 1189);
    EXPECT_EQ(verses, 31102);
    const QList<BibleBook> books = ReadBookTable(QStringLiteral(MIVO_DATA_DIR "/bible/books.tsv"));
    ASSERT_FALSE(chapters.isEmpty());
    EXPECT_EQ(chapters.first().book, books.first().abbrEn);
    EXPECT_EQ(chapters.last().book, books.last().abbrEn);
    // A program path that does not exist throws.
    EXPECT_THROW(DumpBibleText(u"/nonexistent/bible"_s), DataBuildError);
}

} // namespace
