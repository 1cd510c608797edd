/*
 * Tests the vocabulary export. It covers the short card back made from an entry body, the quoting
 * of tab and comma files, picking the format from the file extension, and the cards built from the
 * history and from the learned words. Each written file is parsed again by a small RFC 4180 reader
 * and compared field by field. All tests share the suite's open stores, and the fixture's SetUp
 * empties the history and the learned words before each one.
 */
#include "userDataFixture.h"

#include "store/learnedWords.h"
#include "store/vocabularyExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Records of a delimited text as a reader following RFC 4180 sees them:
// quoted fields may hold the separator, line breaks and doubled quotes.
QList<QStringList> readRecords(const QString& text, QChar separator)
{
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool any = false;
    // A quote opens a quoted field only as the first character of a field, and inside quotes a
    // doubled quote gives one quote. Only '\n' ends a record, so a '\r' stays in the field, as the
    // "cr\rhere" note needs.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        any = true;
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            inQuotes = true;
        } else if (c == separator) {
            fields.append(field);
            field.clear();
        } else if (c == u'\n') {
            fields.append(field);
            records.append(fields);
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
        }
    }
    // `any` is cleared at each newline, so text ending in '\n' adds no empty last record. For
    // example, "a,b\n" gives one record {a, b}, while "a\nb" gives {a} and {b}.
    if (any)
        records.append(fields << field);
    return records;
}

// An unreadable file yields an empty string, which parses to no records, so the ASSERT_FALSE in
// the history test fails instead of comparing garbage.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

using VocabularyExportTest = UserDataTest;

TEST_F(VocabularyExportTest, CardBackIsTheMeaningsAsOneShortLine)
{
    struct Case
    {
        QString body;
        QString back;
    };
    // The cases show the rules. Paragraphs and <br> are joined with "; ", the div of class "ex" is
    // dropped, markup is stripped, entities are decoded, a blank paragraph vanishes and &nbsp;
    // becomes a space. 300 x's come back as 199 x's plus "…", which is 200 characters, and the
    // size check below bounds that by kCardBackLimit.
    const Case cases[] = {
        {u"<div class=\"sml\"><p>quả táo</p><div class=\"ex\"><b>an apple</b> <span>một quả "
         u"táo</span></div><p>cây táo <i>(thực vật)</i></p></div>"_s,
         u"quả táo; cây táo (thực vật)"_s},
        {u"quả táo"_s, u"quả táo"_s},
        {u"<b>a</b><br>b &amp; c"_s, u"a; b & c"_s},
        {u"<p>  </p><p>x&nbsp;y</p>"_s, u"x y"_s},
        {QString(), QString()},
        {u"<p>"_s + QString(300, u'x') + u"</p>"_s, QString(199, u'x') + u"…"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.left(60).toStdString());
        EXPECT_EQ(CardBackText(c.body), c.back);
        EXPECT_LE(CardBackText(c.body).size(), kCardBackLimit);
    }
}

TEST_F(VocabularyExportTest, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    const QList<VocabularyCard> cards = {
        {.word = u"apple"_s, .meaning = u"quả táo"_s, .dictionary = u"AVA"_s},
        {.word = u"a,b"_s, .meaning = u"tab\there"_s, .dictionary = u"say \"hi\""_s},
        {.word = u"#tag"_s, .meaning = u"line\nbreak"_s, .note = u"cr\rhere"_s},
    };
    struct Case
    {
        ExportFormat format;
        QString text;
    };
    // Quoting depends on the separator. In the tab file, "a,b" stays bare but a tab is quoted; in
    // the comma file it is the other way round. A quote, '\n', '\r' or a leading '#' is quoted in
    // both, and quotes inside are doubled. An empty note still leaves the trailing separator.
    const Case cases[] = {
        {ExportFormat::Tab, u"#separator:Tab\n#html:false\n#columns:Từ\tNghĩa\tTừ điển\tGhi chú\n"
                            u"apple\tquả táo\tAVA\t\n"
                            u"a,b\t\"tab\there\"\t\"say \"\"hi\"\"\"\t\n"
                            u"\"#tag\"\t\"line\nbreak\"\t\t\"cr\rhere\"\n"_s},
        {ExportFormat::Comma, u"Từ,Nghĩa,Từ điển,Ghi chú\n"
                              u"apple,quả táo,AVA,\n"
                              u"\"a,b\",tab\there,\"say \"\"hi\"\"\",\n"
                              u"\"#tag\",\"line\nbreak\",,\"cr\rhere\"\n"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        const QByteArray bytes = VocabularyFileText(cards, c.format);
        EXPECT_EQ(QString::fromUtf8(bytes), c.text);
        // A standard reader gets the cards back field for field.
        const QChar separator = c.format == ExportFormat::Tab ? u'\t' : u',';
        QList<QStringList> records = readRecords(QString::fromUtf8(bytes), separator);
        // Drops the header records: three for Tab (the two directives plus the column line) and
        // one for Comma.
        records.erase(records.begin(), records.end() - cards.size());
        ASSERT_EQ(records.size(), cards.size());
        for (qsizetype i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(records[i], (QStringList{cards[i].word, cards[i].meaning, cards[i].dictionary,
                                               cards[i].note}));
        }
    }
    // The extension is matched without regard to case: ".CSV" gives Comma, and ".txt" or no
    // extension gives Tab.
    EXPECT_EQ(ExportFormatFor(u"/tmp/a.CSV"_s), ExportFormat::Comma);
    EXPECT_EQ(ExportFormatFor(u"/tmp/a.txt"_s), ExportFormat::Tab);
    EXPECT_EQ(ExportFormatFor(u"/tmp/a"_s), ExportFormat::Tab);
}

TEST_F(VocabularyExportTest, HistoryFileHasOneCardPerWordAndDictionary)
{
    add(u"apple"_s, u"AVA"_s, u"chưa"_s, u"ghi chú cũ"_s);
    add(u"houses"_s);
    add(u"apple"_s, u"Cá nhân"_s);
    add(u"__google__"_s);
    add(u"zzzz"_s);
    add(u"apple"_s); // newest row of apple in AVA, without a note
    add(u"cat"_s, u"AVA"_s, u"rồi"_s);

    QTemporaryDir dir;
    struct Case
    {
        THistoryCondRec cond;
        QString file;
        QList<QStringList> rows;
    };
    // Newest first, with one card per word and dictionary placed at its newest row. For apple in
    // AVA, row 6 has no note, so the card keeps "ghi chú cũ" from row 1. "__google__" gives no
    // card. "houses" gets the meaning of "house", and "zzzz" is kept with an empty meaning. The
    // learned filter "c" drops cat, marked "rồi", and the full-text filter "hou" leaves only
    // houses.
    const Case cases[] = {
        {{},
         u"all.txt"_s,
         {{u"cat"_s, u"con mèo"_s, u"AVA"_s, u""_s},
          {u"apple"_s, u"quả táo"_s, u"AVA"_s, u"ghi chú cũ"_s},
          {u"zzzz"_s, u""_s, u"AVA"_s, u""_s},
          {u"apple"_s, u"táo"_s, u"Cá nhân"_s, u""_s},
          {u"houses"_s, u"ngôi nhà"_s, u"AVA"_s, u""_s}}},
        {{.learned = u"c"_s},
         u"unlearned.csv"_s,
         {{u"apple"_s, u"quả táo"_s, u"AVA"_s, u"ghi chú cũ"_s},
          {u"zzzz"_s, u""_s, u"AVA"_s, u""_s},
          {u"apple"_s, u"táo"_s, u"Cá nhân"_s, u""_s},
          {u"houses"_s, u"ngôi nhà"_s, u"AVA"_s, u""_s}}},
        {{.fullText = u"hou"_s}, u"hou.tsv"_s, {{u"houses"_s, u"ngôi nhà"_s, u"AVA"_s, u""_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString path = dir.filePath(c.file);
        const ExportFormat format = ExportFormatFor(path);
        WriteVocabularyFile(path, HistoryCards(nodes(), histories(), c.cond), format);
        const QChar separator = format == ExportFormat::Tab ? u'\t' : u',';
        QList<QStringList> records = readRecords(readFile(path), separator);
        ASSERT_FALSE(records.isEmpty());
        // A tab file begins with two one-field directive records. Its column line carries a
        // "#columns:" prefix on the first field, which is stripped so that the record compares
        // with VocabularyColumns().
        if (format == ExportFormat::Tab) {
            ASSERT_GE(records.size(), 3);
            EXPECT_EQ(records[0], QStringList{u"#separator:Tab"_s});
            EXPECT_EQ(records[1], QStringList{u"#html:false"_s});
            records.removeFirst();
            records.removeFirst();
            records[0][0].remove(u"#columns:"_s);
        }
        EXPECT_EQ(records.takeFirst(), VocabularyColumns());
        EXPECT_EQ(records, c.rows);
    }
}

TEST_F(VocabularyExportTest, LearnedFileListsEveryLearnedWord)
{
    // Under "Auto", apple and tree resolve to AVA, while the marking in between uses "Cá nhân".
    // The expected file lists the three newest first, with the meaning taken from each dictionary
    // and tree keeping its note.
    ASSERT_TRUE(MarkKnown(nodes(), histories(), {.title = u"apple"_s}));
    nodes().SetCurrentDictionary(u"Cá nhân"_s);
    ASSERT_TRUE(MarkKnown(nodes(), histories(), {.title = u"apple"_s}));
    nodes().SetCurrentDictionary(u"Auto"_s);
    ASSERT_TRUE(MarkKnown(nodes(), histories(), {.title = u"tree"_s, .note = u"cây"_s}));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"learned.csv"_s);
    WriteVocabularyFile(path, LearnedCards(nodes()), ExportFormat::Comma);
    const QList<QStringList> records = readRecords(readFile(path), u',');
    const QList<QStringList> expected = {VocabularyColumns(),
                                         {u"tree"_s, u"cái cây"_s, u"AVA"_s, u"cây"_s},
                                         {u"apple"_s, u"táo"_s, u"Cá nhân"_s, u""_s},
                                         {u"apple"_s, u"quả táo"_s, u"AVA"_s, u""_s}};
    EXPECT_EQ(records, expected);
}

TEST_F(VocabularyExportTest, AFileThatCannotBeWrittenSaysWhichOne)
{
    QTemporaryDir dir;
    // The parent folders do not exist, so opening the file fails. The error's user message must
    // name the path, and no file may be left behind.
    const QString path = dir.filePath(u"no/such/folder/words.txt"_s);
    try {
        WriteVocabularyFile(path, {{.word = u"apple"_s}}, ExportFormat::Tab);
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const StoreError& e) {
        EXPECT_TRUE(e.userMessage().contains(path));
    }
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
