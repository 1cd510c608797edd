/*
 * Tests the store's maintenance operations: adding and updating words, catalogue queries and
 * edits, deleting, attaching, probing and adding dictionary files, the dictionary limit, and the
 * manager list. The suite writes its dictionary files once and copies them into a template folder.
 * Each SetUp wipes the dic folder, copies the template back, opens a store with nothing attached
 * and empties DictionaryList, so changes to files and the catalogue do not carry between tests.
 * Results are checked through dialogs.shown, and any text an operation reports is collected in
 * dialogs.messages for the test to compare.
 */
#include "fixtureBuilder.h"
#include "keyedDatabaseWriter.h"
#include "recordingDialogs.h"
#include "searchTestHelpers.h"

#include "store/dictPaths.h"
#include "store/maintenance.h"
#include "store/storeError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// A word of dictionary name; the callers fill in the rest.
TNodeRec word(const QString& name, const QString& title)
{
    // Sets only the dictionary name and title; every other field keeps its default until the
    // caller sets it.
    TNodeRec rec;
    rec.dic_name = name;
    rec.title = title;
    return rec;
}

// Dictionary files written once, copied back before each test because the
// operations change them. The store is opened per test with only the
// dictionaries a test needs attached: every attach derives a key.
//   AVA      built in, visible, ord 0
//   Cá nhân  personal dictionary, nids up to 41
//   Old      removable, hidden, no entries
//   Shown    removable, visible
//   Gone     a catalogue row without file
//   karaoke, Mới, Foreign (another pass phrase): files without rows
class MaintenanceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // "Cá nhân" holds nids 7, 41 and 12, so its largest is 41 and the next word gets 42. Two
        // rows share the title "nhà" so that UpdateWord can be seen changing both. "Gone" has num
        // 5 but no file; karaoke and "Mới" have files but no rows.
        fx = std::make_unique<FixtureBuilder>();
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s, .body = u"ngôi nhà"_s, .dict = u"n"_s},
                                       {.title = u"run"_s, .body = u"chạy"_s, .dict = u"v"_s}},
                           .built_in = 1,
                           .ord = 0});
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"nhà"_s, .body = u"house"_s, .nid = 7},
                                       {.title = u"nhà"_s, .body = u"home"_s, .nid = 41},
                                       {.title = u"cửa"_s, .body = u"door"_s, .nid = 12}}});
        fx->addDictionary({.name = u"Old"_s, .visible = 0});
        fx->addDictionary({.name = u"Shown"_s, .entries = {{.title = u"a"_s}}});
        fx->addCatalogueRow({.name = u"Gone"_s, .visible = 0, .num = 5});
        fx->addDictionary({.name = u"karaoke"_s,
                           .entries = {{.title = u"Song"_s, .favourite = u"n"_s}},
                           .layout = NodesLayout::Karaoke,
                           .listed = false});
        fx->addDictionary({.name = u"Mới"_s, .entries = {{.title = u"x"_s}}, .listed = false});
        {
            // Written with a different pass phrase, this file cannot be read with the fixture key.
            // The writer's scope ends before the folder is copied.
            KeyedDatabaseWriter w(fx->dicFolder() + u"Foreign.dic"_s, u"another pass phrase"_s);
            w.exec(u"CREATE TABLE nodes (nid INTEGER, title TEXT);"_s);
            w.commit();
        }
        fx->writeMainStore();
        // The copy is made only after every file has been written. It takes only the files
        // directly in the dic folder.
        copyFolder(fx->dicFolder(), templateFolder());
    }
    static void TearDownTestSuite() { fx.reset(); }

    void SetUp() override
    {
        fx->activate();
        // QFile::copy does not overwrite, so the old folder is removed before the template is
        // copied back.
        QDir(fx->dicFolder()).removeRecursively();
        copyFolder(templateFolder(), fx->dicFolder());
        // The store opens with nothing attached; each test attaches only what it needs through
        // attach.
        nodes = openNodes(*fx, {});
        // Some operations read the global list (the limit test fills it), so every test starts
        // with it empty.
        DictionaryList().clear();
    }
    void TearDown() override
    {
        // The store is freed before the next SetUp deletes the files it had attached.
        nodes.reset();
        DictionaryList().clear();
    }

    static QString templateFolder() { return fx->root() + u"template/"_s; }
    static void copyFolder(const QString& from, const QString& to)
    {
        // The target folder is created first. A failed copy names the file, and the ASSERT ends
        // only this helper while still failing the test.
        QDir().mkpath(to);
        const QStringList files = QDir(from).entryList(QDir::Files);
        for (const QString& f : files)
            ASSERT_TRUE(QFile::copy(from + f, to + f)) << f.toStdString();
    }
    void attach(const QStringList& names)
    {
        // Each dictionary's name becomes its schema name, which is the name the queries below use.
        for (const QString& name : names)
            nodes->Attach(DictFileName(name), name);
    }

    QString value(const QString& sql) { return nodes->QueryValue(sql); }
    QStringList schemas()
    {
        QStringList names;
        // Column 1 of each row is the schema name: "main" first, then each attached dictionary.
        Statement st = nodes->Prepare(u"PRAGMA database_list"_s);
        while (st.step() == StepResult::Row)
            names.append(st.columnText(1));
        return names;
    }

    // The builder is shared by the whole suite and built once in SetUpTestSuite, while nodes is
    // reopened for every test.
    static inline std::unique_ptr<FixtureBuilder> fx;
    std::unique_ptr<TNodesDatabase> nodes;
    RecordingDialogs dialogs;
};

TEST_F(MaintenanceTest, AddWordIntoThePersonalDictionaryTakesTheNextNid)
{
    attach({u"Cá nhân"_s});
    TNodeRec rec = word(u"Cá nhân"_s, u"bàn"_s);
    rec.dict = u"n"_s;
    rec.body = u"table"_s;
    rec.original = u"Bàn"_s;
    rec.phonetic = u"ban"_s;
    // No nid is given, so AddWord uses the largest nid plus one: 41 + 1 = 42. A new word gets
    // changed 0 and a created value.
    const qint64 id = AddWord(*nodes, rec);
    EXPECT_EQ(id, 42);
    EXPECT_EQ(value(u"SELECT title || '/' || body || '/' || phonetic || '/' || dict || '/' || "
                    u"original || '/' || changed FROM \"Cá nhân\".nodes WHERE nid = 42"_s),
              u"bàn/table/ban/n/Bàn/0"_s);
    EXPECT_FALSE(value(u"SELECT created FROM \"Cá nhân\".nodes WHERE nid = 42"_s).isEmpty());

    // A given nid is kept; an apostrophe in a text is just data.
    TNodeRec given = word(u"Cá nhân"_s, u"it's"_s);
    given.nid = 100;
    // After nid 100 is stored, MaxNid reports 100, so a later word would get 101.
    EXPECT_EQ(AddWord(*nodes, given), 100);
    EXPECT_EQ(MaxNid(*nodes, u"Cá nhân"_s), 100);
    EXPECT_EQ(value(u"SELECT title FROM \"Cá nhân\".nodes WHERE nid = 100"_s), u"it's"_s);
}

TEST_F(MaintenanceTest, AddWordIntoOtherDictionariesWritesTheRelatedColumns)
{
    attach({u"AVA"_s, u"Old"_s});
    TNodeRec rec = word(u"AVA"_s, u"home"_s);
    rec.dict = u"n"_s;
    rec.body = u"nhà"_s;
    rec.original = u"ignored"_s;
    rec.changed = 3;
    rec.synonyms = u"house"_s;
    rec.antonyms = u"away"_s;
    rec.picture = u"home.jpg"_s;
    rec.link_id = 77;
    rec.related = u"homely"_s;
    // AVA has two rows, so the new word gets nid 3. Outside the personal dictionary, original is
    // not written and stays NULL, while the related columns and changed are stored.
    const qint64 id = AddWord(*nodes, rec);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(value(u"SELECT antonyms || '/' || synonyms || '/' || related || '/' || picture || "
                    u"'/' || link_id || '/' || changed || '/' || ifnull(original, 'NULL') "
                    u"FROM AVA.nodes WHERE nid = 3"_s),
              u"away/house/homely/home.jpg/77/3/NULL"_s);
    // "Old" has no rows, so MaxNid returns 0.
    EXPECT_EQ(MaxNid(*nodes, u"Old"_s), 0);
    // "Shown" is not attached, so the insert fails with StoreError.
    EXPECT_THROW(AddWord(*nodes, word(u"Shown"_s, u"x"_s)), StoreError);
}

TEST_F(MaintenanceTest, UpdateWordChangesEveryRowOfTheTitle)
{
    attach({u"Cá nhân"_s});
    TNodeRec rec = word(u"Cá nhân"_s, u"nhà"_s);
    rec.dict = u"n"_s;
    rec.body = u"dwelling"_s;
    rec.original = u"Nhà"_s;
    rec.phonetic = u"nha"_s;
    // Rows are matched by title, so nids 7 and 41 both take the new values and get a non-zero
    // changed, while "cửa" (nid 12) keeps "door".
    UpdateWord(*nodes, rec);
    EXPECT_EQ(value(u"SELECT group_concat(nid || ':' || body || ':' || phonetic || ':' || dict "
                    u"|| ':' || original, ' ') FROM (SELECT * FROM \"Cá nhân\".nodes "
                    u"WHERE title = 'nhà' ORDER BY nid)"_s),
              u"7:dwelling:nha:n:Nhà 41:dwelling:nha:n:Nhà"_s);
    EXPECT_EQ(value(u"SELECT count(*) FROM \"Cá nhân\".nodes WHERE changed <> 0"_s), u"2"_s);
    EXPECT_EQ(value(u"SELECT body FROM \"Cá nhân\".nodes WHERE nid = 12"_s), u"door"_s);
}

TEST_F(MaintenanceTest, HeadwordInCategory)
{
    attach({u"AVA"_s});
    struct Case
    {
        QString title;
        QString dict;
        bool found;
    };
    // A match needs both the title and the category: "house" is n, not v. The quote-laden title is
    // just a title that is not found.
    const Case cases[] = {
        {u"house"_s, u"n"_s, true}, {u"house"_s, u"v"_s, false},        {u"run"_s, u"v"_s, true},
        {u"walk"_s, u"v"_s, false}, {u"x' OR 1=1 --"_s, u"v"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasHeadwordInCategory(*nodes, c.title, u"AVA"_s, c.dict), c.found)
            << c.title.toStdString() << " " << c.dict.toStdString();
}

TEST_F(MaintenanceTest, SongFieldsAreLimitedToKnownColumns)
{
    attach({u"karaoke"_s});

    // Only the favourite column may be set. Naming title, or smuggling it in after favourite,
    // throws, and the row is still "Song" with "y".
    SetSongField(*nodes, u"favourite"_s, u"y"_s, 1);
    EXPECT_EQ(value(u"SELECT favourite FROM karaoke.nodes WHERE nid = 1"_s), u"y"_s);
    EXPECT_THROW(SetSongField(*nodes, u"title"_s, u"Other"_s, 1), StoreError);
    EXPECT_THROW(SetSongField(*nodes, u"favourite=favourite, title"_s, u"Other"_s, 1), StoreError);
    EXPECT_EQ(value(u"SELECT title || favourite FROM karaoke.nodes WHERE nid = 1"_s), u"Songy"_s);
}

TEST_F(MaintenanceTest, CatalogueQueriesAndUpdates)
{
    attach({u"Cá nhân"_s, u"Old"_s});
    // Name matching is case sensitive. The five rows from the suite setup give MaxDid 5, with
    // "Gone" the last.
    EXPECT_TRUE(CatalogueHas(*nodes, u"AVA"_s));
    EXPECT_FALSE(CatalogueHas(*nodes, u"ava"_s));
    EXPECT_EQ(MaxDid(*nodes), 5);
    EXPECT_EQ(MaxConfigId(*nodes), 1);
    EXPECT_EQ(TotalEntries(*nodes), u"11"_s); // 2 + 3 + 0 + 1 + 5
    EXPECT_EQ(CountEntries(*nodes, u"Cá nhân"_s), 3);
    EXPECT_EQ(CountEntries(*nodes, u"Old"_s), 0);
    // "main" is not a dictionary schema, so counting it throws.
    EXPECT_THROW(CountEntries(*nodes, u"main"_s), StoreError);

    // Names are data, apostrophes included.
    const QString odd = u"O'Brien \"x\""_s;
    const qint64 row = AddCatalogueEntry(*nodes, {.did = 6, .name = odd, .visible = true});
    EXPECT_GT(row, 0);
    EXPECT_TRUE(CatalogueHas(*nodes, odd));
    // The string reads as did 6, built_in 0, num 0, visible 1 and ord 6.
    EXPECT_EQ(nodes->QueryValue(u"SELECT did || built_in || num || visible || ord FROM dicts "
                                u"WHERE name = ?"_s,
                                {odd}),
              u"60016"_s);
    // A name that is already listed is refused with 0, and the row count stays at 6.
    EXPECT_EQ(AddCatalogueEntry(*nodes, {.did = 9, .name = u"AVA"_s}), 0);
    EXPECT_EQ(value(u"SELECT count(*) FROM dicts"_s), u"6"_s);

    SetEntryCount(*nodes, odd, 1234);
    EXPECT_EQ(nodes->QueryValue(u"SELECT num FROM dicts WHERE name = ?"_s, {odd}), u"1234"_s);

    // Only the named rows get new ords, 0, 1 and 2 in list order. The test expects the others at
    // 2, 3 and 5.
    SaveOrder(*nodes, {u"Shown"_s, odd, u"AVA"_s});
    EXPECT_EQ(value(u"SELECT group_concat(name || '=' || ord, ',') FROM "
                    u"(SELECT * FROM dicts ORDER BY did)"_s),
              u"AVA=2,Cá nhân=2,Old=3,Shown=0,Gone=5,O'Brien \"x\"=1"_s);

    EXPECT_FALSE(IsHidden(*nodes, u"Shown"_s));
    // Each toggle flips visibility, so two toggles restore it, while ShowDictionary called twice
    // stays shown. "Gone" (visible 0) and a name with no row both count as hidden.
    ToggleVisible(*nodes, u"Shown"_s);
    EXPECT_TRUE(IsHidden(*nodes, u"Shown"_s));
    ToggleVisible(*nodes, u"Shown"_s);
    EXPECT_FALSE(IsHidden(*nodes, u"Shown"_s));
    ShowDictionary(*nodes, u"Old"_s);
    ShowDictionary(*nodes, u"Old"_s);
    EXPECT_FALSE(IsHidden(*nodes, u"Old"_s));
    EXPECT_TRUE(IsHidden(*nodes, u"Gone"_s));
    EXPECT_TRUE(IsHidden(*nodes, u"Unknown"_s));
    // AVA, "Cá nhân", "Old", "Shown" and the new odd name are visible; only "Gone" is not.
    EXPECT_EQ(value(u"SELECT count(*) FROM dicts WHERE visible = 1"_s), u"5"_s);
}

TEST_F(MaintenanceTest, DeleteDictionaryRefusesWithTheFixedMessages)
{
    const QString notAllowed = u"\" sẽ làm MIVOdic hoạt động sai. Bạn không thể xóa từ điển này!"_s;
    struct Case
    {
        QString name;
        QString message;
    };
    // "Cá nhân" and AVA, the built_in row, are refused by name; "Shown" is refused because it is
    // visible. Each refusal gives exactly one Plain message and leaves the file and row in place.
    const Case cases[] = {
        {u"Cá nhân"_s, u"Xóa từ điển \"Cá nhân"_s + notAllowed},
        {u"AVA"_s, u"Xóa từ điển \"AVA"_s + notAllowed},
        {u"Shown"_s, u"Bạn không thể xóa từ điển đang sử dụng. Bạn chỉ xóa được từ điển đã ẩn.\n\r"
                     u"Hướng dẫn: Bạn phải làm ẩn từ điển \"Shown\" trước khi xóa nó."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        dialogs.messages.clear();
        EXPECT_FALSE(dialogs.shown(DeleteDictionary(*nodes, c.name)));
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Plain);
        EXPECT_EQ(dialogs.messages.first().text, c.message);
        EXPECT_TRUE(QFileInfo::exists(DictFileName(c.name)));
        EXPECT_TRUE(CatalogueHas(*nodes, c.name));
    }
    // "Cá nhân" is refused even hidden and with built_in 0.
    ToggleVisible(*nodes, u"Cá nhân"_s);
    EXPECT_FALSE(dialogs.shown(DeleteDictionary(*nodes, u"Cá nhân"_s)));
    EXPECT_TRUE(QFileInfo::exists(DictFileName(u"Cá nhân"_s)));
}

TEST_F(MaintenanceTest, DeleteDictionaryRemovesHiddenFilesAndRowsWithoutFiles)
{
    // Hidden and attached: detached first, then file and row go.
    attach({u"Old"_s});
    ASSERT_TRUE(schemas().contains(u"Old"_s));
    EXPECT_TRUE(dialogs.shown(DeleteDictionary(*nodes, u"Old"_s)));
    EXPECT_FALSE(QFileInfo::exists(DictFileName(u"Old"_s)));
    EXPECT_FALSE(CatalogueHas(*nodes, u"Old"_s));
    EXPECT_FALSE(schemas().contains(u"Old"_s));

    // Visible, then hidden: not attached, deleted.
    ToggleVisible(*nodes, u"Shown"_s);
    EXPECT_TRUE(dialogs.shown(DeleteDictionary(*nodes, u"Shown"_s)));
    EXPECT_FALSE(QFileInfo::exists(DictFileName(u"Shown"_s)));
    EXPECT_FALSE(CatalogueHas(*nodes, u"Shown"_s));

    // No file: only the row.
    EXPECT_TRUE(dialogs.shown(DeleteDictionary(*nodes, u"Gone"_s)));
    EXPECT_FALSE(CatalogueHas(*nodes, u"Gone"_s));

    // A successful delete reports no message. Only AVA and "Cá nhân" remain in the catalogue.
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(value(u"SELECT group_concat(name, ',') FROM dicts"_s), u"AVA,Cá nhân"_s);
    EXPECT_TRUE(QFileInfo::exists(DictFileName(u"AVA"_s)));
}

TEST_F(MaintenanceTest, DeleteDictionaryKeepsTheRowWhenTheFileStays)
{
    // A folder in place of the file cannot be removed as a file.
    QFile::remove(DictFileName(u"Shown"_s));
    fx->writeRawFile(u"program/dic/Shown.dic/keep"_s, "x");
    ToggleVisible(*nodes, u"Shown"_s);
    EXPECT_FALSE(dialogs.shown(DeleteDictionary(*nodes, u"Shown"_s)));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(CatalogueHas(*nodes, u"Shown"_s));
}

TEST_F(MaintenanceTest, AttachNewDictionaryAttachesRealFilesAndDeletesOthers)
{
    // "Mới" has a valid file but no row: it is attached and its one entry can be counted.
    EXPECT_TRUE(dialogs.shown(AttachNewDictionary(*nodes, u"Mới"_s)));
    EXPECT_TRUE(schemas().contains(u"Mới"_s));
    EXPECT_EQ(CountEntries(*nodes, u"Mới"_s), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    struct Case
    {
        QString name;
        QByteArray content; // empty: the file as written (another pass phrase)
    };
    // Plain text and a file keyed with a different pass phrase are both rejected with the same
    // Error message, and both files are deleted.
    const Case cases[] = {
        {u"Text"_s, "just some words, not a database\n"},
        {u"Foreign"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        dialogs.messages.clear();
        const QString path = fx->dicFolder() + c.name + u".dic"_s;
        if (!c.content.isEmpty())
            fx->writeRawFile(u"program/dic/"_s + c.name + u".dic"_s, c.content);
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_FALSE(dialogs.shown(AttachNewDictionary(*nodes, c.name)));
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Error);
        EXPECT_EQ(dialogs.messages.first().text, u"Không thể thêm từ điển.\n\rLý do: File \""_s +
                                                     c.name +
                                                     u"\" không chứa đúng dữ liệu từ điển."_s);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(schemas().contains(c.name));
    }

    // A missing file is a plain failure: no message, nothing created.
    dialogs.messages.clear();
    // A missing file, "..", or an empty name fails without any message, so only "main" and "Mới"
    // end up attached.
    EXPECT_FALSE(dialogs.shown(AttachNewDictionary(*nodes, u"Nowhere"_s)));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DictFileName(u"Nowhere"_s)));
    // A name without a file name attaches nothing.
    EXPECT_FALSE(dialogs.shown(AttachNewDictionary(*nodes, u".."_s)));
    EXPECT_FALSE(dialogs.shown(AttachNewDictionary(*nodes, QString())));
    EXPECT_EQ(schemas(), (QStringList{u"main"_s, u"Mới"_s}));
}

TEST_F(MaintenanceTest, ProbeDictionaryFileAttachesAndDetaches)
{
    const QString valid = DictFileName(u"Shown"_s);
    // A valid file is attached only while it is checked; no "Shown.dic" schema remains afterwards.
    EXPECT_TRUE(dialogs.shown(ProbeDictionaryFile(*nodes, valid)));
    EXPECT_FALSE(schemas().contains(u"Shown.dic"_s));

    const QString text = fx->writeRawFile(u"program/dic/Plain.dic"_s, "plain text");
    // Unlike AttachNewDictionary, probing an unreadable file leaves it on disk. No case reports a
    // message, and nothing stays attached.
    EXPECT_FALSE(dialogs.shown(ProbeDictionaryFile(*nodes, text)));
    EXPECT_TRUE(QFileInfo::exists(text));
    EXPECT_FALSE(dialogs.shown(ProbeDictionaryFile(*nodes, fx->dicFolder() + u"None.dic"_s)));
    EXPECT_FALSE(dialogs.shown(ProbeDictionaryFile(*nodes, QString())));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(schemas(), QStringList{u"main"_s});
}

TEST_F(MaintenanceTest, TheDictionaryLimitStopsAttaching)
{
    // kDictionaryLimit, or what the SQLite library leaves after the user files.
    const int limit = DictionaryLimit(*nodes);
    ASSERT_GT(limit, 0);
    ASSERT_LE(limit, kDictionaryLimit);
    for (int i = 0; i < limit - 1; ++i)
        DictionaryList().append({.did = qint16(i + 1), .name = u"D"_s + QString::number(i)});
    EXPECT_FALSE(dialogs.shown(DictionaryLimitReached(*nodes)));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    DictionaryList().append({.did = 99, .name = u"Last"_s});
    EXPECT_TRUE(dialogs.shown(DictionaryLimitReached(*nodes)));
    // Once the limit is reached, attaching and probing both refuse. Each refusal adds one Plain
    // message carrying the limit, and "Mới" keeps its file but is not attached.
    EXPECT_FALSE(dialogs.shown(AttachNewDictionary(*nodes, u"Mới"_s)));
    EXPECT_FALSE(dialogs.shown(ProbeDictionaryFile(*nodes, DictFileName(u"Mới"_s))));
    ASSERT_EQ(dialogs.messages.size(), 3);
    for (const RecordingDialogs::Message& m : std::as_const(dialogs.messages)) {
        EXPECT_EQ(m.kind, MessageKind::Plain);
        EXPECT_EQ(m.text,
                  u"Bạn chỉ được sử dụng tối đa "_s + QString::number(limit) + u" từ điển"_s);
    }
    EXPECT_FALSE(schemas().contains(u"Mới"_s));
    EXPECT_TRUE(QFileInfo::exists(DictFileName(u"Mới"_s)));
}

TEST_F(MaintenanceTest, ManagerListRows)
{
    // The karaoke file is removed first, so the karaoke row inserted below is left out of the
    // list.
    QFile::remove(DictFileName(u"karaoke"_s));
    // Setting "Shown" as current gives its row the "O" in the last cell.
    nodes->SetCurrentDictionary(u"Shown"_s);
    // Listed only while its file exists.
    nodes->Exec(u"INSERT INTO dicts (did, name, built_in, num, visible, ord) "
                u"VALUES (8, 'karaoke', 1, 0, 1, 8)"_s);
    const auto day = [](const QString& name) {
        return QFileInfo(DictFileName(name)).lastModified().toString(u"yyyy-MM-dd"_s);
    };
    ASSERT_EQ(day(u"AVA"_s).size(), 10);

    const QList<ManagerRow> rows = FillManagerList(*nodes);
    QStringList names;
    for (const ManagerRow& r : rows)
        names.append(r.name);
    // The test expects the first cell to be the did plus one (karaoke, inserted with did 8, shows
    // 9) and a zero count shown as "---". Visible rows show "O" and hidden rows "x". "Gone" has no
    // file date but still shows num 5.
    ASSERT_EQ(names, (QStringList{u"AVA"_s, u"Cá nhân"_s, u"Old"_s, u"Shown"_s, u"Gone"_s}));
    EXPECT_EQ(rows[0].cells, (QStringList{u"1"_s, u"AVA"_s, u"2"_s, u"O"_s, day(u"AVA"_s), u""_s}));
    EXPECT_EQ(rows[2].cells,
              (QStringList{u"4"_s, u"Old"_s, u"---"_s, u"x"_s, day(u"Old"_s), u""_s}));
    EXPECT_EQ(rows[3].cells,
              (QStringList{u"5"_s, u"Shown"_s, u"1"_s, u"O"_s, day(u"Shown"_s), u"O"_s}));
    EXPECT_EQ(rows[4].cells, (QStringList{u"6"_s, u"Gone"_s, u"5"_s, u"x"_s, u""_s, u""_s}));

    // With its file back, karaoke appears as the sixth and last row.
    ASSERT_TRUE(QFile::copy(templateFolder() + u"karaoke.dic"_s, DictFileName(u"karaoke"_s)));
    const QList<ManagerRow> withSongs = FillManagerList(*nodes);
    ASSERT_EQ(withSongs.size(), 6);
    EXPECT_EQ(withSongs.last().cells,
              (QStringList{u"9"_s, u"karaoke"_s, u"---"_s, u"O"_s, day(u"karaoke"_s), u""_s}));
}

} // namespace

// A .dic from anywhere joins the list; nothing bad replaces a good file.
TEST_F(MaintenanceTest, AddDictionaryFileCopiesChecksAndRegisters)
{
    // "Sách" is a copy of the valid "Mới" file placed outside the dic folder. Adding it copies it
    // in and registers it as visible with num 1.
    const QString outside = fx->root() + u"outside/"_s;
    QDir().mkpath(outside);
    ASSERT_TRUE(QFile::copy(DictFileName(u"Mới"_s), outside + u"Sách.dic"_s));
    EXPECT_TRUE(dialogs.shown(AddDictionaryFile(*nodes, outside + u"Sách.dic"_s)));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(DictFileName(u"Sách"_s)));
    EXPECT_EQ(value(u"SELECT visible || '/' || num FROM dicts WHERE name = 'Sách'"_s), u"1/1"_s);

    // Again: refused with the question to ask, nothing changed; asked and
    // answered, it replaces the file and shows the dictionary again.
    ToggleVisible(*nodes, u"Sách"_s);
    // With the file already there and no answer given, nothing changes: the result carries a
    // DictionaryFileExists notice naming "Sách.dic", and the row stays hidden.
    const DictionaryChange asked = AddDictionaryFile(*nodes, outside + u"Sách.dic"_s);
    EXPECT_FALSE(asked.done);
    ASSERT_TRUE(asked.notice);
    EXPECT_EQ(asked.notice->kind, NoticeKind::DictionaryFileExists);
    EXPECT_EQ(asked.notice->subject, u"Sách.dic"_s);
    EXPECT_TRUE(IsHidden(*nodes, u"Sách"_s));
    // Answered yes, the file is replaced, the dictionary is shown again, and there is still one
    // row. The single message is the one reporting the addition.
    EXPECT_TRUE(dialogs.shown(AddDictionaryFile(*nodes, outside + u"Sách.dic"_s, true)));
    EXPECT_FALSE(IsHidden(*nodes, u"Sách"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM dicts WHERE name = 'Sách'"_s), u"1"_s);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.last().text.contains(u"đã được thêm vào hệ thống"_s));
}

TEST_F(MaintenanceTest, AddDictionaryFileRefusesWhatItCannotUse)
{
    const QString outside = fx->root() + u"outside/"_s;
    QDir().mkpath(outside);
    // Reads the good file's bytes before the cases run, so the end of the test can prove they are
    // unchanged.
    const QByteArray shown = [] {
        QFile f(DictFileName(u"Shown"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    fx->writeRawFile(u"outside/Shown.dic"_s, "not a dictionary");
    fx->writeRawFile(u"outside/It's.dic"_s, "x");
    fx->writeRawFile(u"outside/mivo.dic"_s, "x");
    fx->writeRawFile(u"outside/A|B.dic"_s, "x");
    {
        // Keyed with the fixture key but without a nodes table, so it can be opened but holds no
        // dictionary data.
        KeyedDatabaseWriter w(outside + u"Empty.dic"_s, fx->key());
        w.exec(u"CREATE TABLE other (x INTEGER);"_s);
        w.commit();
    }
    struct Case
    {
        QString file;
        QString message;
    };
    // A text file that would replace the good "Shown" file is refused for its content. "It's",
    // "mivo" and "A|B" are refused for their names, and "Empty" for its data.
    const Case cases[] = {
        {u"Shown.dic"_s, u"không chứa đúng dữ liệu từ điển"_s},
        {u"It's.dic"_s, u"Tên từ điển không hợp lệ - Vui lòng sửa lại"_s},
        {u"mivo.dic"_s, u"Tên từ điển không hợp lệ - Vui lòng sửa lại"_s},
        // The page's tab of such a name could never be clicked.
        {u"A|B.dic"_s, u"Tên từ điển không hợp lệ - Vui lòng sửa lại"_s},
        {u"Empty.dic"_s, u"chứa dữ liệu không hợp lệ và không phải là dữ liệu của MIVOdic"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        dialogs.messages.clear();
        // Answered Yes where a file of that name is there already.
        EXPECT_FALSE(dialogs.shown(AddDictionaryFile(*nodes, outside + c.file, true)));
        ASSERT_FALSE(dialogs.messages.isEmpty());
        EXPECT_TRUE(dialogs.messages.last().text.contains(c.message))
            << dialogs.messages.last().text.toStdString();
    }
    // The good file of that name is untouched; the empty one left nothing behind.
    QFile kept(DictFileName(u"Shown"_s));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), shown);
    EXPECT_FALSE(QFileInfo::exists(DictFileName(u"Empty"_s)));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM dicts WHERE name = 'Empty'"_s), u"0"_s);
    // After the refusals, no "Empty" file, no "Empty" row and no "mivo.dic.adding" file remain.
    EXPECT_FALSE(QFileInfo::exists(fx->dicFolder() + u"mivo.dic.adding"_s));
}
