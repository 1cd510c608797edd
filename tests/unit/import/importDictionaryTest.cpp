/*
 * Tests ImportDictionary end to end, and the mivo-cli commands that wrap it. The fixture builds a
 * program folder whose catalogue holds AVA (built in, one entry) and the personal dictionary at
 * did 5, then opens it through Stores. A successful import adds a keyed file to the dic folder and
 * a row to dicts. Failures are checked by the ImportError message, and by a folder listing and row
 * count that must stay unchanged. The CLI tests start the built mivo-cli binary as a separate
 * process.
 */
#include "fixtureBuilder.h"
#include "importTestHelpers.h"
#include "recordingDialogs.h"

#include "import/importDictionary.h"
#include "import/importError.h"
#include "store/catalogue.h"
#include "store/dictPaths.h"
#include "store/mivoDatabase.h"
#include "store/stores.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

class ImportDictionaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.addDictionary({.name = u"AVA"_s, .entries = {{.title = u"house"_s}}, .built_in = 1});
        fx.addDictionary({.name = u"Cá nhân"_s, .did = 5});
        fx.writeMainStore();
        fx.writeUserFiles();
        // OpenStores reports through the recording dialogs; the test stops at once if the stores
        // do not open.
        ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    }
    void TearDown() override
    {
        stores.CloseStores();
        // DictionaryList() is cleared so that dictionaries from this test do not carry into the
        // next one.
        DictionaryList().clear();
    }

    // Returns did|built_in|num|visible|ord of the named dictionary, with the name passed as a
    // bound parameter.
    QString catalogueRow(const QString& name)
    {
        return stores.nodes().QueryValue(
            u"SELECT did || '|' || built_in || '|' || num || '|' || visible || '|' || ord "
            u"FROM dicts WHERE name = ?"_s,
            {name});
    }

    // Returns the ImportError message, or an empty string when the import succeeded. A success
    // really registers the dictionary and writes its file, so callers must undo it.
    QString failureOf(const QString& name, ImportFormat format, const QString& source)
    {
        try {
            ImportDictionary(stores.nodes(), format, name, source);
        } catch (const ImportError& e) {
            return e.message();
        }
        return QString();
    }

    FixtureBuilder fx;
    RecordingDialogs dialogs;
    Stores stores;
    QTemporaryDir sources;
};

TEST_F(ImportDictionaryTest, ImportWritesAKeyedFileAndRegistersIt)
{
    // Fvdp entries begin with '@'. The second entry has an empty '@' line, and the expected titles
    // show that its headword is then taken from the following '- ' line.
    const QString fvdp = WriteFile(sources.path() + u"/v.txt"_s,
                                   "@tiếng Việt\n* noun\n- Vietnamese\n\n@\n- ái nữ\n* noun\n"
                                   "- Daughter\n\n@nhà\n- house\n");
    std::vector<qint64> progress;
    const ImportResult r = ImportDictionary(stores.nodes(), ImportFormat::Fvdp, u"Việt Anh"_s, fvdp,
                                            [&](qint64 done, qint64 total, qint64) {
                                                EXPECT_LE(done, total);
                                                progress.push_back(done);
                                            });
    EXPECT_EQ(r.entries, 3);
    // did 6 comes from the highest existing did, 5, plus one.
    EXPECT_EQ(r.did, 6);
    EXPECT_EQ(r.path, DictFileName(u"Việt Anh"_s));
    ASSERT_FALSE(progress.empty());
    // Catalogue row: did 6, not built in, num 3 entries, visible 1, ord 6.
    EXPECT_EQ(catalogueRow(u"Việt Anh"_s), u"6|0|3|1|6"_s);

    TMivoDatabase db;
    db.setFileName(r.path);
    db.setKey(fx.key());
    EXPECT_EQ(db.QueryValue(
                  u"SELECT group_concat(title, ',') FROM (SELECT title FROM nodes ORDER BY nid)"_s),
              u"tiếng Việt,ái nữ,nhà"_s);
    EXPECT_EQ(
        db.QueryValue(
            u"SELECT group_concat(title_kodau, ',') FROM (SELECT title_kodau FROM nodes_kodau "
            u"ORDER BY nid)"_s),
        u"tieng Viet,ai nu,nha"_s);
    // Bodies become HTML: the plain line '- house' turns into a paragraph inside a div of class
    // sml.
    EXPECT_TRUE(db.QueryValue(u"SELECT body FROM nodes WHERE title = 'nhà'"_s)
                    .startsWith(u"<div class=\"sml\"><p>house</p>"_s));
    // Exactly these three indexes exist, the same set whose query plans DictionaryWriterTest
    // checks.
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                            u"WHERE type = 'index' ORDER BY name)"_s),
              u"nodes_kodau_title,nodes_title,nodes_title_nocase"_s);

    // The new dictionary is usable by the store as any other.
    stores.CloseStores();
    // Clearing the list and opening a fresh Stores shows that the new dictionary is found from the
    // catalogue and attached under its own name as a schema.
    DictionaryList().clear();
    Stores again;
    ASSERT_TRUE(dialogs.noticed(again.OpenStores()).ok);
    EXPECT_TRUE(again.nodes().IsAttached(u"Việt Anh"_s));
    EXPECT_EQ(again.nodes().QueryValue(u"SELECT count(*) FROM \"Việt Anh\".nodes"_s), u"3"_s);
}

TEST_F(ImportDictionaryTest, RefusalsAndBrokenSourcesLeaveNothingBehind)
{
    // Each source causes one failure. bad has a second line without a tab, empty has no entries,
    // nul hides a NUL in its second headword, and the StarDict set is cut short below.
    const QString good = WriteFile(sources.path() + u"/t.txt"_s, "a\tb\n");
    const QString bad = WriteFile(sources.path() + u"/bad.txt"_s, "a\tb\nbroken line\n");
    const QString empty = WriteFile(sources.path() + u"/empty.txt"_s, "\n\n");
    // The explicit length 10 keeps the embedded NUL, where the C string literal would otherwise
    // end.
    const QString nul =
        WriteFile(sources.path() + u"/nul.txt"_s, QByteArray("a\tb\nc\0d\te\n", 10));
    const QString ifo = WriteStarDict(sources.path(), u"sd"_s, {{"a", "x"}, {"b", "y"}});
    // The .idx holds 'a' NUL, offset 0, size 1, then 'b' NUL, offset 1, size 1, and .dict holds
    // 'xy'. Cutting .dict to one byte leaves b's record out of range.
    Truncate(sources.path() + u"/sd.dict"_s, 1);
    // These snapshots are taken before any attempt. The end of the test compares against them to
    // prove that refused imports leave no file and no row.
    const QStringList before = QDir(fx.dicFolder()).entryList(QDir::Files);
    const QString rowsBefore = stores.nodes().QueryValue(u"SELECT count(*) FROM dicts"_s);

    // Names are refused without regard to case ('ava' clashes with AVA), and for quote,
    // apostrophe, path and '|' characters. The reserved names Vocabulary and Learned are refused,
    // as are names too long and look-alikes of an existing name. Seventy 'ệ' fail although the
    // QString holds only 70 characters, so the length limit is not measured in this string's
    // UTF-16 units.
    const struct
    {
        QString name;
        ImportFormat format;
        QString source;
        QString message;
    } cases[] = {
        {u"AVA"_s, ImportFormat::Tab, good, u"đã có"_s},
        {u"ava"_s, ImportFormat::Tab, good, u"đã có"_s},
        {u"Old\"x"_s, ImportFormat::Tab, good, u"không hợp lệ"_s},
        {u"it's"_s, ImportFormat::Tab, good, u"không hợp lệ"_s},
        {u"../up"_s, ImportFormat::Tab, good, u"không hợp lệ"_s},
        {u"Vocabulary"_s, ImportFormat::Tab, good, u"dùng riêng"_s},
        {u"New"_s, ImportFormat::Tab, bad, u"dòng 2"_s},
        {u"New"_s, ImportFormat::Tab, empty, u"không có mục từ nào"_s},
        {u"New"_s, ImportFormat::StarDict, ifo, u"bị hỏng hoặc không đầy đủ"_s},
        {u"New"_s, ImportFormat::Tab, sources.path() + u"/missing.txt"_s, u"Không có file"_s},
        // The page's links separate dictionary and word with '|'.
        {u"A|B"_s, ImportFormat::Tab, good, u"không hợp lệ"_s},
        {QString(300, u'x'), ImportFormat::Tab, good, u"dài quá (tối đa 100 ký tự)"_s},
        {QString(70, u'ệ'), ImportFormat::Tab, good, u"dài quá"_s},
        // Names that read as one already there: Cyrillic А, Greek Α, a zero-width space,
        // a full-width letter.
        {u"\u0410VA"_s, ImportFormat::Tab, good, u"trông giống hệt tên từ điển đã có \"AVA\""_s},
        {u"\u0391VA"_s, ImportFormat::Tab, good, u"trông giống hệt"_s},
        {u"AV\u200BA"_s, ImportFormat::Tab, good, u"trông giống hệt"_s},
        {u"\uFF21VA"_s, ImportFormat::Tab, good, u"trông giống hệt"_s},
        {u"L\u0435arned"_s, ImportFormat::Tab, good, u"dùng riêng"_s},
        // A NUL inside a headword could never be looked up.
        {u"New"_s, ImportFormat::Tab, nul, u"dòng 2"_s},
    };
    // Only part of each message is matched. On failure the output prints the name, source and full
    // message.
    for (const auto& c : cases) {
        const QString failure = failureOf(c.name, c.format, c.source);
        EXPECT_TRUE(failure.contains(c.message))
            << c.name.toStdString() << " " << c.source.toStdString() << ": "
            << failure.toStdString();
    }
    // Names that only look alike in a careless font stay allowed.
    for (const QString& name : {u"AVA 2"_s, u"Ava Việt"_s, u"Đức Việt"_s}) {
        // These imports succeed, so each is removed from the catalogue and the folder at once,
        // keeping the final comparison with the snapshots valid.
        EXPECT_EQ(failureOf(name, ImportFormat::Tab, good), QString()) << name.toStdString();
        stores.nodes().Exec(u"DELETE FROM dicts WHERE name = ?"_s, {name});
        QFile::remove(DictFileName(name));
    }
    EXPECT_EQ(QDir(fx.dicFolder()).entryList(QDir::Files), before);
    EXPECT_EQ(stores.nodes().QueryValue(u"SELECT count(*) FROM dicts"_s), rowsBefore);
}

// ---- mivo-cli ------------------------------------------------------------------

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs mivo-cli with args. MIVO_PROGRAM_DIR is removed from the inherited environment and set only
// when programDir is given, so a value from the caller's shell cannot choose the folder. On a
// 60-second timeout the result keeps exitCode -1 and empty output.
CliRun runCli(const QStringList& args, const QString& programDir = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"MIVO_PROGRAM_DIR"_s);
    if (!programDir.isEmpty())
        env.insert(u"MIVO_PROGRAM_DIR"_s, programDir);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MIVO_CLI_PATH), args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(ImportCliTest, InitThenImportThroughBothWaysOfNamingTheProgramFolder)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + u"/prog"_s;
    CliRun r = runCli({u"init"_s, dir});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(dir + u"/dic"_s).entryList(QDir::Files, QDir::Name),
              (QStringList{u"Cá nhân.dic"_s, u"Learned.dat"_s, u"Vocabulary.dat"_s,
                           u"history.dat"_s, u"mivo.dic"_s}));
    EXPECT_TRUE(QDir(dir + u"/themes"_s).exists());
    // init refuses an existing folder with exit code 1.
    EXPECT_EQ(runCli({u"init"_s, dir}).exitCode, 1); // never over an existing folder

    const QString ifo =
        WriteStarDict(tmp.path(), u"sd"_s, {{"apple", "quả táo"}, {"book", "sách"}});
    // Both ways of naming the folder are covered: --program-dir here, and the environment variable
    // in the next import.
    r = runCli({u"--program-dir"_s, dir, u"import"_s, u"--format"_s, u"stardict"_s, u"--name"_s,
                u"SD"_s, ifo});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The import reports its entry count, 2, on stdout.
    EXPECT_TRUE(r.out.contains(u"2"_s));

    const QString tab = WriteFile(tmp.path() + u"/t.txt"_s, "x\ty\n");
    r = runCli({u"import"_s, u"--format"_s, u"tab"_s, u"--name"_s, u"Tab"_s, tab}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    r = runCli({u"info"_s}, dir);
    // info lists each dictionary as its name, an em dash and its entry count.
    EXPECT_TRUE(r.out.contains(u"SD — 2"_s)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"Tab — 1"_s));

    // Refusals: same name, broken source, unknown format.
    r = runCli({u"import"_s, u"--format"_s, u"tab"_s, u"--name"_s, u"SD"_s, tab}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"đã có"_s));
    // Seven bytes of sd.idx keep 'apple', its NUL and one byte of the offset, so even the first
    // index record is incomplete.
    Truncate(tmp.path() + u"/sd.idx"_s, 7);
    r = runCli({u"import"_s, u"--format"_s, u"stardict"_s, u"--name"_s, u"SD2"_s, ifo}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"bị hỏng hoặc không đầy đủ"_s)) << r.err.toStdString();
    // A refused CLI import leaves no dictionary file behind.
    EXPECT_FALSE(QFile::exists(dir + u"/dic/SD2.dic"_s));
    // An unknown format only needs a non-zero exit; the exact code is not checked here.
    EXPECT_NE(
        runCli({u"import"_s, u"--format"_s, u"xml"_s, u"--name"_s, u"X"_s, tab}, dir).exitCode, 0);
}

} // namespace
