/*
 * Tests how ImportWorkbook turns the sheets of an xls, xlsx or ods workbook into words of the
 * personal dictionary "Cá nhân", each sheet name giving a category. SheetImportTest sets up a
 * fixture that already holds "house" with nid 41 and opens the stores. Each test writes a workbook
 * with write(), runs the import with a RecordingObserver, and reads the results back through
 * row(), snapshot(), the lookups and the full-text search. The observer collects progress reports,
 * new and existing words and skipped sheets. Its onReport callback can throw StopImport or delete
 * the file partway through, which tests what an aborted import leaves behind. Two further tests
 * cover the shipped sample workbook and SheetCategory.
 */
#include "fixtureBuilder.h"
#include "importTestHelpers.h"
#include "qStringPrinter.h"
#include "recordingDialogs.h"
#include "workbookWriter.h"

#include "import/importError.h"
#include "import/sheetImport.h"
#include "store/catalogue.h"
#include "store/entrySearch.h"
#include "store/fullTextIndex.h"
#include "store/lookup.h"
#include "store/personalWordWriter.h"
#include "store/stores.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Also used as the schema name in the queries, quoted as "Cá nhân".
const QString kPersonal = u"Cá nhân"_s;

// Records what the import reports; may stop it or act on the file.
class RecordingObserver : public SheetImportObserver
{
public:
    // Keeps every report and gathers the words each one names. Then it calls onReport with the
    // number of reports so far, 1 on the first. Anything onReport throws leaves ImportWorkbook
    // through this call.
    void progress(const SheetImportReport& report) override
    {
        reports.append(report);
        newWords += report.newSinceLast;
        existingWords += report.existingSinceLast;
        if (onReport)
            onReport(int(reports.size()));
    }
    // Stores each skip as the triple sheet, message, "error" or "note", so tests can compare it
    // with a QStringList.
    void sheetSkipped(const QString& sheet, const QString& message, bool error) override
    {
        skipped.append({sheet, message, error ? u"error"_s : u"note"_s});
    }

    QList<SheetImportReport> reports;
    QStringList newWords;
    QStringList existingWords;
    QList<QStringList> skipped;
    std::function<void(int)> onReport;
};

// Thrown only from the tests' onReport callbacks. Being its own type lets the catch clauses tell a
// deliberate stop from an ImportError.
class StopImport
{
};

class SheetImportTest : public ::testing::TestWithParam<const char*>
{
protected:
    // "house" exists in AVA and in "Cá nhân", where it has nid 41 and old values in every column.
    // Importing "house" therefore counts as an existing word, and the test can see which columns
    // the update keeps. The ASSERT ends the test if the stores do not open.
    void SetUp() override
    {
        fx.addDictionary({.name = u"AVA"_s,
                          .entries = {{.title = u"house"_s}},
                          .tables = KodauTable,
                          .built_in = 1});
        fx.addDictionary({.name = kPersonal,
                          .entries = {{.title = u"house"_s,
                                       .body = u"<p>cũ</p>"_s,
                                       .phonetic = u"cũ"_s,
                                       .dict = u"Cũ"_s,
                                       .nid = 41,
                                       .original = u"cũ"_s,
                                       .created = u"2020-01-02 03:04:05"_s}},
                          .built_in = 1});
        fx.writeMainStore();
        fx.writeUserFiles();
        ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    }
    // Clears what DictionaryList() returns so that the dictionaries of one test do not carry into
    // the next.
    void TearDown() override
    {
        stores.CloseStores();
        DictionaryList().clear();
    }

    QString format() const { return QString::fromLatin1(GetParam()); }
    // An extension the parser does not accept fails the test and falls back to Xls.
    WorkbookFormat workbookFormat() const
    {
        WorkbookFormat f = WorkbookFormat::Xls;
        EXPECT_TRUE(ParseWorkbookFormat(format(), f));
        return f;
    }
    // Every call writes to the same words.<ext> path, so a second write replaces the first
    // workbook.
    QString write(const QList<TestSheet>& sheets)
    {
        const QString path = dir.path() + u"/words."_s + format();
        const QString error = WriteWorkbook(format(), path, sheets);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return path;
    }
    // One row of "Cá nhân" by title: nid|body|phonetic|dict|original|created|changed.
    QString row(const QString& title)
    {
        // Created is reduced to 1 or 0 because its value is set at import time. NULL columns read
        // as empty. A title with no row gives an empty string, which the tests use to check that
        // nothing was written.
        return stores.nodes().QueryValue(
            u"SELECT nid || '|' || body || '|' || ifnull(phonetic, '') || '|' || ifnull(dict, '') "
            u"|| '|' || ifnull(original, '') || '|' || (created IS NOT NULL) || '|' || changed "
            u"FROM \"Cá nhân\".nodes WHERE title = ?"_s,
            {title});
    }
    // Everything the import may touch.
    QString snapshot()
    {
        // All personal rows in nid order, then "#", then every dictionary's name and count. Any
        // change the import makes to either shows up as a different string.
        return stores.nodes().QueryValue(
                   u"SELECT group_concat(nid || '|' || title || '|' || body || '|' || "
                   u"ifnull(phonetic, '') || '|' || ifnull(dict, '') || '|' || ifnull(original, "
                   u"'') || '|' || ifnull(created, '') || '|' || changed, '\n') FROM "
                   u"(SELECT * FROM \"Cá nhân\".nodes ORDER BY nid)"_s) +
               u"#"_s + stores.nodes().QueryValue(u"SELECT group_concat(name || num) FROM dicts"_s);
    }

    FixtureBuilder fx;
    RecordingDialogs dialogs;
    Stores stores;
    QTemporaryDir dir;
};

// Distinct words.
QString wordNumber(int i)
{
    // Base-26 digits with 'a' as zero and no leading zeros, so every i gives a distinct word. 0
    // gives "từ a", 25 gives "từ z" and 26 gives "từ ba".
    QString letters;
    do {
        letters.prepend(QChar(u'a' + i % 26));
        i /= 26;
    } while (i > 0);
    return u"từ "_s + letters;
}

int PersonalWordWriterRows()
{
    return PersonalWordWriter::kIndexRebuildAfterRows;
}

// Six columns. The missing-column test shows that only word, meaning and phonetic are required.
const QList<QJsonValue> kHeader = {u"word"_s, u"meaning"_s, u"phonetic"_s,
                                   u"pos"_s,  u"sample"_s,  u"note"_s};

TEST_P(SheetImportTest, RowsBecomeWordsOfThePersonalDictionary)
{
    const QString path = write(
        {{u"Động vật"_s,
          {kHeader,
           {u"cat"_s, u"con mèo\nmèo nhà"_s, u"/kæt/ "_s, u"n"_s,
            u"The cat sleeps.\nMèo ngủ.\nBa"_s},
           {u"house"_s, u"ngôi nhà"_s, u"haʊs"_s, QJsonValue(), QJsonValue(), u"ghi chú"_s},
           {u"  Dog!! "_s, u" con chó "_s, u"dɒɡ"_s},
           {u"trống"_s, u"  "_s, u"x"_s, u"n"_s},
           {QJsonValue(), u"nghĩa không có từ"_s, u"x"_s},
           {u"a<b>"_s, u"a < b & c"_s, u"<i>"_s}}},
         {u"Sheet2"_s, {{u"word"_s, u"meaning"_s, u"phonetic"_s}, {u"bird"_s, u"con chim"_s}}}});
    // The nid of the existing "house". New words are numbered after the largest nid.
    const int base = 41;
    RecordingObserver observer;
    const SheetImportResult result =
        ImportWorkbook(stores.nodes(), workbookFormat(), path, &observer);

    // Four new words: cat, Dog, a<b and bird. The two existing ones are "house" and the row with
    // no word, which is reported as an empty string. "trống" has a blank meaning, so it is counted
    // nowhere and gets no row.
    EXPECT_EQ(result.newWords, 4);
    EXPECT_EQ(result.existingWords, 2);
    EXPECT_EQ(observer.newWords, (QStringList{u"cat"_s, u"Dog"_s, u"a<b"_s, u"bird"_s}));
    EXPECT_EQ(observer.existingWords, (QStringList{u"house"_s, QString()}));
    EXPECT_TRUE(observer.skipped.isEmpty());

    // In the cat row, line breaks in the meaning become <br />, the pos is prefixed as "(n) ",
    // each sample line becomes an "ex" div, and the phonetic keeps its trailing space. The
    // original stores meaning<SAMPLE>sample as typed. The house row shows that a note becomes an
    // "ex" div too. In "  Dog!! " and " con chó " the spaces and the "!!" are dropped. Body and
    // phonetic are HTML-escaped, but the original is not. For bird, 41 + 3 + 4 gives nid 48. The
    // replace empties the category, because "Sheet2" gives none.
    const struct
    {
        QString title;
        QString row;
    } expected[] = {
        {u"cat"_s, QString::number(base + 1) +
                       u"|<div class=\"sml\"><p>(n) con mèo<br />mèo nhà</p>"
                       u"<div class=\"ex\">The cat sleeps.</div><div class=\"ex\">Mèo ngủ.</div>"
                       u"<div class=\"ex\">Ba</div></div>|/kæt/ |Động vật|(n) con mèo\nmèo "
                       u"nhà<SAMPLE>The cat sleeps.\nMèo ngủ.\nBa|1|0"_s},
        // Updated in place: nid and created stay, changed is set.
        {u"house"_s, u"41|<div class=\"sml\"><p>ngôi nhà</p><div class=\"ex\">ghi chú</div></div>"
                     u"|haʊs|Động vật|ngôi nhà<SAMPLE>ghi chú|1|"_s},
        {u"Dog"_s, QString::number(base + 2) +
                       u"|<div class=\"sml\"><p>con chó</p></div>|dɒɡ|Động vật|con chó|1|0"_s},
        // The clean-up of words drops the trailing ">".
        {u"a<b"_s, QString::number(base + 3) +
                       u"|<div class=\"sml\"><p>a &lt; b &amp; c</p></div>|&lt;i&gt;|Động vật|"
                       u"a < b & c|1|0"_s},
        // The second sheet starts from the largest nid then: a gap, as numbers only rise.
        {u"bird"_s, QString::number(base + 3 + 4) +
                        u"|<div class=\"sml\"><p>con chim</p></div>||Sheet2|con chim|1|0"_s.replace(
                            u"Sheet2"_s, QString())},
    };
    for (const auto& e : expected) {
        const QString actual = row(e.title);
        // The changed column of "house" holds a value the test cannot fix, so only the prefix is
        // checked, and that something follows it.
        if (e.title == u"house"_s) {
            EXPECT_TRUE(actual.startsWith(e.row) && actual.size() > e.row.size())
                << actual.toStdString();
        } else {
            EXPECT_EQ(actual, e.row) << e.title.toStdString();
        }
    }
    EXPECT_EQ(row(u"trống"_s), QString());
    EXPECT_EQ(stores.nodes().QueryValue(u"SELECT created FROM \"Cá nhân\".nodes WHERE nid = 41"_s),
              u"2020-01-02 03:04:05"_s);
    // One old word plus four new ones.
    EXPECT_EQ(stores.nodes().QueryValue(u"SELECT num FROM dicts WHERE name = ?"_s, {kPersonal}),
              u"5"_s);

    // The program's own lookups find the words.
    for (const QString& word : {u"cat"_s, u"Dog"_s, u"bird"_s}) {
        TNodeRec entry;
        LookupAuto(stores.nodes(), word, entry);
        EXPECT_EQ(entry.dic_name, kPersonal) << word.toStdString();
        EXPECT_EQ(entry.title, word);
    }
    const std::optional<TFuzzyTotal> found = FullTextMatches(stores.nodes(), u"chim"_s, kPersonal);
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 1);
    EXPECT_EQ(found->first().title, u"bird"_s);
}

// Digits belong to the word in a workbook: nothing is folded into another word.
TEST_P(SheetImportTest, WordsKeepTheirDigits)
{
    // "Windows" and "Windows 10" would collide if digits were dropped. "2024" shows that a word
    // made only of digits is kept.
    const QStringList words = {u"MP3"_s,     u"MP4"_s, u"Windows 10"_s, u"catch-22"_s,
                               u"Windows"_s, u"3D"_s,  u"B52"_s,        u"2024"_s};
    QList<QList<QJsonValue>> rows = {kHeader};
    for (const QString& w : words)
        rows.append({QJsonValue(w), QJsonValue(u"nghĩa "_s + w), u"p"_s});
    const QString path = write({{u"Số"_s, rows}});
    RecordingObserver observer;
    const SheetImportResult result =
        ImportWorkbook(stores.nodes(), workbookFormat(), path, &observer);
    EXPECT_EQ(result.newWords, words.size());
    EXPECT_EQ(result.existingWords, 0);
    EXPECT_EQ(observer.newWords, words);
    for (const QString& w : words) {
        EXPECT_TRUE(row(w).contains(u"nghĩa "_s + w + u"</p>"_s)) << w.toStdString();
        TNodeRec entry;
        LookupAuto(stores.nodes(), w, entry);
        EXPECT_EQ(entry.dic_name, kPersonal) << w.toStdString();
        EXPECT_EQ(entry.title, w);
    }
}

// "từ" and "Meaning" do not count as the word and meaning headers, so the header match is exact
// and case-sensitive. "pos" does not stand in for phonetic.
TEST_P(SheetImportTest, ASheetMissingAColumnIsReportedAndTheOthersImport)
{
    const struct
    {
        QString missing;
        QList<QJsonValue> header;
    } cases[] = {
        {u"word"_s, {u"từ"_s, u"meaning"_s, u"phonetic"_s}},
        {u"meaning"_s, {u"word"_s, u"Meaning"_s, u"phonetic"_s}},
        {u"phonetic"_s, {u"word"_s, u"meaning"_s, u"pos"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing.toStdString());
        const QString good = u"tốt "_s + c.missing;
        // A sheet without a header row is skipped with a note, not an error. The third sheet
        // imports in every case.
        const QString path = write(
            {{u"Thiếu$"_s, {c.header, {u"x"_s, u"y"_s, u"z"_s}}},
             {u"Trống"_s, {}},
             {u"Đủ"_s, {{u"word"_s, u"meaning"_s, u"phonetic"_s}, {good, u"nghĩa"_s, u"p"_s}}}});
        RecordingObserver observer;
        const SheetImportResult result =
            ImportWorkbook(stores.nodes(), workbookFormat(), path, &observer);
        EXPECT_EQ(result.newWords, 1);
        EXPECT_EQ(result.skippedSheets, (QStringList{u"Thiếu$"_s, u"Trống"_s}));
        ASSERT_EQ(observer.skipped.size(), 2);
        EXPECT_EQ(
            observer.skipped.at(0),
            (QStringList{u"Thiếu$"_s, MissingColumnMessage(u"Thiếu$"_s, c.missing), u"error"_s}));
        EXPECT_EQ(observer.skipped.at(1),
                  (QStringList{u"Trống"_s, EmptySheetMessage(u"Trống"_s), u"note"_s}));
        EXPECT_EQ(row(u"x"_s), QString());
        EXPECT_TRUE(row(good).contains(u"|Đủ|"_s)) << row(good).toStdString();
    }
    // The message names the sheet without its trailing "$".
    EXPECT_TRUE(MissingColumnMessage(u"Thiếu$"_s, u"word"_s)
                    .startsWith(u"Lỗi xảy ra khi xử lý Sheet \"Thiếu\":\n\rDữ liệu không đúng "
                                u"khuôn mẫu yêu cầu. Sheet \"Thiếu\" trong File Excel của bạn "
                                u"thiếu cột \"word\".\n\r---------------------\n\rBạn có thể nhập "
                                u"từ với số lượng lớn vào từ điển \"Cá nhân\" từ dữ liệu Excel của "
                                u"bạn."_s));
}

// Sheet A holds "house" and 300 new words. Sheet B repeats the header and its first two rows. In
// all three faults the snapshot must match the one taken before, so even a stop in sheet B undoes
// what sheet A wrote.
TEST_P(SheetImportTest, AnImportThatCannotFinishChangesNothing)
{
    QList<QList<QJsonValue>> rows = {kHeader, {u"house"_s, u"mới"_s, u"p"_s}};
    for (int i = 0; i < 300; ++i)
        rows.append({QJsonValue(wordNumber(i)), u"nghĩa"_s, u"p"_s});
    const QString path = write({{u"A"_s, rows}, {u"B"_s, rows.mid(0, 3)}});
    const QString before = snapshot();

    enum class Fault
    {
        StopAtFirstReport,
        StopInSecondSheet,
        FileGoneBeforeStart,
    };
    for (const Fault fault :
         {Fault::StopAtFirstReport, Fault::StopInSecondSheet, Fault::FileGoneBeforeStart}) {
        SCOPED_TRACE(int(fault));
        RecordingObserver observer;
        observer.onReport = [&](int) {
            if (fault == Fault::StopAtFirstReport ||
                (fault == Fault::StopInSecondSheet && observer.reports.last().sheet == u"B"_s))
                throw StopImport();
        };
        QString gone;
        // Copying and then removing gives a path that surely does not exist.
        if (fault == Fault::FileGoneBeforeStart) {
            gone = dir.path() + u"/gone."_s + format();
            ASSERT_TRUE(QFile::copy(path, gone));
            ASSERT_TRUE(QFile::remove(gone));
        }
        // A stop must surface as StopImport and a missing file as ImportError. Each catch checks
        // that its kind matches the fault.
        try {
            ImportWorkbook(stores.nodes(), workbookFormat(), gone.isEmpty() ? path : gone,
                           &observer);
            ADD_FAILURE() << "the import finished";
        } catch (const StopImport&) {
            EXPECT_NE(fault, Fault::FileGoneBeforeStart);
        } catch (const ImportError& e) {
            EXPECT_EQ(fault, Fault::FileGoneBeforeStart);
            EXPECT_EQ(e.message(), WorkbookOpenMessage(gone, u"Không có file này."_s));
        }
        EXPECT_EQ(snapshot(), before);
    }
}

// Both sheets hold the same 50 words, so sheet B finds all of them existing. The file is deleted
// on the first report, so the import must already hold what it still reads.
TEST_P(SheetImportTest, AFileRemovedDuringTheImportIsImportedWhole)
{
    QList<QList<QJsonValue>> rows = {kHeader};
    for (int i = 0; i < 50; ++i)
        rows.append({QJsonValue(wordNumber(i)), u"nghĩa"_s, u"p"_s});
    const QString path = write({{u"A"_s, rows}, {u"B"_s, rows}});
    RecordingObserver observer;
    // An ASSERT inside the lambda returns only from the lambda, and the failure is still recorded.
    observer.onReport = [&](int n) {
        if (n == 1) {
            ASSERT_TRUE(QFile::remove(path));
        }
    };
    const SheetImportResult result =
        ImportWorkbook(stores.nodes(), workbookFormat(), path, &observer);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(result.newWords, 50);
    EXPECT_EQ(result.existingWords, 50);
    // Reports of a sheet count its rows up to the last one.
    ASSERT_FALSE(observer.reports.isEmpty());
    // Row and rowCount count data rows without the header: the last report of a sheet shows 50 of
    // 50.
    EXPECT_EQ(observer.reports.last().row, 50);
    EXPECT_EQ(observer.reports.last().rowCount, 50);
    for (qsizetype i = 1; i < observer.reports.size(); ++i) {
        if (observer.reports.at(i).sheet == observer.reports.at(i - 1).sheet) {
            EXPECT_GE(observer.reports.at(i).row, observer.reports.at(i - 1).row);
        }
    }
    // Each of the 100 rows is reported exactly once.
    EXPECT_EQ(observer.newWords.size() + observer.existingWords.size(), 100);
}

// Large imports rebuild the search index once instead of row by row: the
// index must come out complete, with its triggers, or stay as it was.
TEST_P(SheetImportTest, ALargeImportLeavesTheSearchIndexComplete)
{
    if (format() != u"xlsx"_s)
        GTEST_SKIP() << "one format is enough: the index does not depend on it";
    // "Cá nhân" starts with three triggers. They must come back after any rebuild of the index.
    const auto triggers = [&] {
        return stores.nodes().QueryValue(u"SELECT count(*) FROM \"Cá nhân\".sqlite_master "
                                         u"WHERE type = 'trigger'"_s);
    };
    const QString triggersBefore = triggers();
    ASSERT_EQ(triggersBefore, u"3"_s);
    const auto titlesFound = [&](const QString& text) {
        QStringList titles;
        const std::optional<TFuzzyTotal> found = FullTextMatches(stores.nodes(), text, kPersonal);
        for (const TNodeRec& r : found.value())
            titles << r.title;
        return titles;
    };
    // 500 rows past the writer's threshold, so the import takes the path that rebuilds the index
    // once.
    const int rows = PersonalWordWriterRows() + 500;
    const auto workbook = [&](const QString& meaningPrefix) {
        QList<QList<QJsonValue>> sheet = {kHeader};
        for (int i = 0; i < rows; ++i)
            sheet.append(
                {QJsonValue(wordNumber(i)), QJsonValue(meaningPrefix + wordNumber(i)), u"p"_s});
        return write({{u"Lớn"_s, sheet}});
    };

    // Stopped while saving: the words, the index and its triggers stay as they were.
    {
        const QString path = workbook(u"bỏ "_s);
        RecordingObserver observer;
        // Throws on the first report of the Saving phase, after every row has been read.
        observer.onReport = [&](int) {
            if (observer.reports.last().phase == SheetImportReport::Phase::Saving)
                throw StopImport();
        };
        EXPECT_THROW(ImportWorkbook(stores.nodes(), workbookFormat(), path, &observer), StopImport);
        EXPECT_EQ(triggers(), triggersBefore);
        // Neither the stopped words nor the loss of the old "house" may show in the index.
        EXPECT_EQ(titlesFound(u"bỏ từ"_s), QStringList());
        EXPECT_EQ(titlesFound(u"cũ"_s), QStringList{u"house"_s});
    }
    // Finished: every word is found by its meaning, the old ones too, and the
    // triggers index what is written later.
    const QString path = workbook(u"nghĩa mới "_s);
    const SheetImportResult result = ImportWorkbook(stores.nodes(), workbookFormat(), path);
    EXPECT_EQ(result.newWords, rows);
    EXPECT_EQ(triggers(), triggersBefore);
    EXPECT_EQ(titlesFound(u"nghĩa mới "_s + wordNumber(rows - 1)),
              QStringList{wordNumber(rows - 1)});
    // Every imported row matches "nghĩa mới". The old "house" does not, so the count equals rows
    // exactly.
    EXPECT_EQ(stores.nodes()
                  .QueryValue(u"SELECT count(*) FROM \"Cá nhân\".nodes_fts WHERE nodes_fts "
                              u"MATCH ?"_s,
                              {TrigramMatchQuery(u"nghĩa mới"_s)})
                  .toInt(),
              rows);
    // FTS5 compares the index with the rows themselves.
    EXPECT_NO_THROW(stores.nodes().Exec(u"INSERT INTO \"Cá nhân\".nodes_fts(nodes_fts, rank) "
                                        u"VALUES('integrity-check', 1)"_s));
    EXPECT_EQ(titlesFound(u"cũ"_s), QStringList{u"house"_s});
    // A change written after the import must reach the index through the restored triggers.
    stores.nodes().Exec(u"UPDATE \"Cá nhân\".nodes SET body = 'đổi khác' WHERE title = ?"_s,
                        {wordNumber(0)});
    EXPECT_EQ(titlesFound(u"đổi khác"_s), QStringList{wordNumber(0)});
}

// The sheets are streamed, yet a sheet broken after good rows writes none of
// them: it is checked whole before its first row is written.
TEST_P(SheetImportTest, ASheetBrokenAfterGoodRowsWritesNothing)
{
    if (format() != u"xlsx"_s)
        GTEST_SKIP() << "the broken part is written into the .xlsx package";
    // "Hỏng" is written with only a header. Its part is then replaced by XML that breaks off
    // inside row 3, after a well-formed row 2.
    const QString path = write({{u"Một"_s, {kHeader, {u"một"_s, u"nghĩa"_s, u"p"_s}}},
                                {u"Hỏng"_s, {kHeader}},
                                {u"Ba"_s, {kHeader, {u"ba"_s, u"nghĩa"_s, u"p"_s}}}});
    const QString broken =
        u"<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
        u"spreadsheetml/2006/main\"><sheetData>"
        u"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>word</t></is></c>"
        u"<c r=\"B1\" t=\"inlineStr\"><is><t>meaning</t></is></c>"
        u"<c r=\"C1\" t=\"inlineStr\"><is><t>phonetic</t></is></c></row>"
        u"<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>hai</t></is></c>"
        u"<c r=\"B2\" t=\"inlineStr\"><is><t>nghĩa</t></is></c></row>"
        u"<row r=\"3\"><c r=\"A3\"><v>1</v>"_s;
    ASSERT_TRUE(ReplaceZipMember(path, u"xl/worksheets/sheet2.xml"_s, broken.toUtf8()));
    RecordingObserver observer;
    const SheetImportResult result =
        ImportWorkbook(stores.nodes(), workbookFormat(), path, &observer);
    // "một" and "ba" come from the two good sheets. "hai" from the broken sheet is not written,
    // even though its row came before the break.
    EXPECT_EQ(result.newWords, 2);
    EXPECT_EQ(result.skippedSheets, QStringList{u"Hỏng"_s});
    EXPECT_EQ(observer.skipped,
              (QList<QStringList>{{u"Hỏng"_s, WorkbookFormatMessage(), u"error"_s}}));
    EXPECT_EQ(observer.newWords, (QStringList{u"một"_s, u"ba"_s}));
    EXPECT_EQ(row(u"hai"_s), QString());
    EXPECT_TRUE(row(u"ba"_s).contains(u"|Ba|"_s));
}

// Runs every test above once per format. Two of them skip all but xlsx.
INSTANTIATE_TEST_SUITE_P(Formats, SheetImportTest, ::testing::Values("xls", "xlsx", "ods"));

// The sample workbook the program ships imports whole, one category a sheet.
TEST(ShippedSampleTest, TheSampleWorkbookImportsWithoutComplaint)
{
    // Sets up its own stores, with only the personal dictionary, and closes them itself at the
    // end.
    FixtureBuilder fx;
    fx.addDictionary({.name = kPersonal, .built_in = 1});
    fx.writeMainStore();
    fx.writeUserFiles();
    RecordingDialogs dialogs;
    Stores stores;
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    RecordingObserver observer;
    const SheetImportResult result = ImportWorkbook(
        stores.nodes(), WorkbookFormat::Xls, QStringLiteral(MIVO_SAMPLE_WORKBOOK), &observer);
    EXPECT_TRUE(observer.skipped.isEmpty());
    EXPECT_EQ(result.existingWords, 0);
    EXPECT_GT(result.newWords, 0);
    // The sample's sheets give exactly these two categories.
    EXPECT_EQ(
        stores.nodes().QueryValue(u"SELECT group_concat(DISTINCT dict) FROM \"Cá nhân\".nodes"_s),
        u"Động vật,Văn phòng"_s);
    stores.CloseStores();
    DictionaryList().clear();
}

// Surrounding quotes and a trailing "$" are stripped. "Sheet1" and "My Sheet" give no category,
// while the lower-case "sheet1" is kept as its own category.
TEST(SheetCategoryTest, SheetNamesGiveCategories)
{
    const struct
    {
        QString sheet;
        QString category;
    } cases[] = {
        {u"Động vật"_s, u"Động vật"_s}, {u"'Động vật$'"_s, u"Động vật"_s}, {u"Sheet1"_s, QString()},
        {u"My Sheet"_s, QString()},     {u"sheet1"_s, u"sheet1"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SheetCategory(c.sheet), c.category) << c.sheet.toStdString();
}

} // namespace
