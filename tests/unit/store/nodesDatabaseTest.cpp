/*
 * Tests the dictionary-store layer against a fixture whose dictionaries sit in a data directory
 * apart from the program folder, whose dic/ keeps the pristine Vocabulary.dat and Learned.dat.
 * LoadCatalogue fills the global DictionaryList; AttachDictionaries attaches each listed file that
 * exists, then copies and attaches the user files, and returns messages that RecordingDialogs
 * records. The tests also cover the current-dictionary config row, removability, and
 * RepairCatalogue, which drops missing files from the list but keeps their rows. SetUp detaches
 * everything but main and deletes the copied user files, so each test starts from a freshly loaded
 * catalogue.
 */
#include "fixtureBuilder.h"
#include "recordingDialogs.h"
#include "storeTestHelpers.h"

#include "store/dictPaths.h"
#include "store/nodesDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Dictionaries in a data directory apart from the program folder, whose dic/
// holds only the pristine user files. One open dictionary store for the suite.
class NodesDatabaseTest : public ::testing::Test
{
protected:
    // The user files are written before switching to the separate data directory. "Quoted" has a
    // file but no listed row, while the row "Quo\"ted" names it with a quote. "Missing" has a row
    // but no file, and "mivo" is a row naming the main store itself.
    static void SetUpTestSuite()
    {
        fx = std::make_unique<FixtureBuilder>();
        fx->writeUserFiles();
        fx->useSeparateDataDirectory();
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s, .body = u"ngôi nhà"_s}},
                           .built_in = 1,
                           .ord = 1});
        fx->addDictionary(
            {.name = u"Cá nhân"_s, .entries = {{.title = u"nhà"_s, .body = u"house"_s}}, .ord = 2});
        fx->addDictionary({.name = u"Quoted"_s, .listed = false});
        fx->addCatalogueRow({.name = u"Quo\"ted"_s, .ord = 3});
        fx->addCatalogueRow({.name = u"Missing"_s, .ord = 4});
        fx->addCatalogueRow({.name = u"mivo"_s, .ord = 5});
        nodes = std::make_unique<TNodesDatabase>();
        nodes->setFileName(fx->writeMainStore());
        nodes->setKey(fx->key());
        nodes->Open();
    }
    // DictionaryList is global, so it is emptied for later suites.
    static void TearDownTestSuite()
    {
        nodes.reset();
        fx.reset();
        DictionaryList().clear();
    }

    // Restores the baseline: only main stays attached, and the copied user files are removed so
    // AttachDictionaries must copy them again. Tests also call SetUp themselves between loop
    // cases.
    void SetUp() override
    {
        fx->activate();
        for (const QString& schema : attachedSchemas(*nodes)) {
            if (schema != u"main"_s)
                nodes->Detach(schema);
        }
        QFile::remove(VocabularyFileName());
        QFile::remove(LearnedFileName());
        // Reloaded every time because tests overwrite the global list.
        DictionaryList() = nodes->LoadCatalogue();
    }

    // The program-folder copy that AttachDictionaries copies the user files from.
    static QString pristine(const QString& file) { return fx->programFolder() + u"dic/"_s + file; }

    static inline std::unique_ptr<FixtureBuilder> fx;
    static inline std::unique_ptr<TNodesDatabase> nodes;
    RecordingDialogs dialogs;
};

// Attach order: main first, then catalogue dictionaries in list order, then Vocabulary, then
// Learned.
const QStringList kAllAttached{u"main"_s,   u"AVA"_s,        u"Cá nhân"_s,
                               u"Quoted"_s, u"Vocabulary"_s, u"Learned"_s};

TEST_F(NodesDatabaseTest, AttachesEachExistingFileOnceAndCopiesTheUserFiles)
{
    // LoadCatalogue lists every row in ord order, including "Missing" and "mivo", which have no
    // attachable file of their own.
    ASSERT_EQ(namesOf(DictionaryList()),
              (QStringList{u"AVA"_s, u"Cá nhân"_s, u"Quo\"ted"_s, u"Missing"_s, u"mivo"_s}));
    ASSERT_FALSE(QFileInfo::exists(VocabularyFileName()));

    // show() hands the returned messages to the recorder; an empty record means nothing was
    // reported.
    dialogs.show(nodes->AttachDictionaries());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // "mivo" (the main store itself) and "Missing" (no file) are left out; the
    // quoted name is attached without its quote.
    EXPECT_EQ(attachedSchemas(*nodes), kAllAttached);
    EXPECT_TRUE(QFileInfo::exists(VocabularyFileName()));
    EXPECT_TRUE(QFileInfo::exists(LearnedFileName()));
    EXPECT_EQ(nodes->QueryValue(u"SELECT body FROM \"Cá nhân\".nodes WHERE title = 'nhà'"_s),
              u"house"_s);
    EXPECT_EQ(nodes->QueryValue(u"SELECT count(*) FROM Vocabulary.commons"_s), u"0"_s);
    EXPECT_EQ(nodes->QueryValue(u"SELECT count(*) FROM Learned.words"_s), u"0"_s);
    // IsAttached ignores surrounding spaces but is case-sensitive.
    EXPECT_TRUE(nodes->IsAttached(u"  AVA "_s));
    EXPECT_FALSE(nodes->IsAttached(u"ava"_s));

    // A second call is idempotent: nothing is attached twice or reported.
    dialogs.show(nodes->AttachDictionaries());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(attachedSchemas(*nodes), kAllAttached);
}

// A dictionary file that cannot be read is left out with one message naming it;
// the dictionaries after it and the user files are attached all the same.
TEST_F(NodesDatabaseTest, ADamagedDictionaryIsLeftOutAndTheOthersAttach)
{
    QList<NodeEntry> entries;
    // 300 entries of 80 characters make the file larger than 16 KiB, so cutting it in half still
    // leaves a sizeable but broken file.
    for (int i = 0; i < 300; ++i)
        entries.append({.title = u"word%1"_s.arg(i), .body = QString(80, u'x')});
    const QString broken =
        fx->addDictionary({.name = u"Broken"_s, .entries = entries, .listed = false});
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_GT(whole.size(), 16 * 1024);

    const std::pair<const char*, QByteArray> cases[] = {
        {"not a database", "this is not a database at all"},
        {"truncated", whole.left(whole.size() / 2)},
        {"empty", QByteArray()},
    };
    // Each case resets with SetUp, writes a damaged Broken.dic, and lists it between two good
    // dictionaries to show that those after it still attach.
    for (const auto& [label, content] : cases) {
        SCOPED_TRACE(label);
        SetUp();
        fx->writeRawFile(u"data/Mivo/dic/Broken.dic"_s, content);
        const TDictTotal list{{.did = 1, .name = u"AVA"_s},
                              {.did = 9, .name = u"Broken"_s},
                              {.did = 2, .name = u"Cá nhân"_s}};
        DictionaryList() = list;
        dialogs.messages.clear();

        dialogs.show(nodes->AttachDictionaries());
        // Exactly one warning, naming Broken.
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Warning);
        EXPECT_TRUE(dialogs.messages.first().text.startsWith(u"Từ điển \"Broken\" bị hỏng"_s))
            << dialogs.messages.first().text.toStdString();
        EXPECT_EQ(attachedSchemas(*nodes),
                  (QStringList{u"main"_s, u"AVA"_s, u"Cá nhân"_s, u"Vocabulary"_s, u"Learned"_s}));
        // The damaged dictionary is also removed from DictionaryList.
        EXPECT_EQ(namesOf(DictionaryList()), (QStringList{u"AVA"_s, u"Cá nhân"_s}));
        EXPECT_EQ(nodes->QueryValue(u"SELECT body FROM AVA.nodes WHERE title = 'house'"_s),
                  u"ngôi nhà"_s);

        // The unchanged file is neither tried nor reported again.
        DictionaryList() = list;
        dialogs.show(nodes->AttachDictionaries());
        EXPECT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(namesOf(DictionaryList()), (QStringList{u"AVA"_s, u"Cá nhân"_s}));
    }

    // Mended, it attaches again.
    fx->writeRawFile(u"data/Mivo/dic/Broken.dic"_s, whole);
    DictionaryList() = {{.did = 9, .name = u"Broken"_s}};
    dialogs.messages.clear();
    dialogs.show(nodes->AttachDictionaries());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(nodes->IsAttached(u"Broken"_s));
    EXPECT_TRUE(nodes->EnsureAttached(u"Broken"_s));
    nodes->Detach(u"Broken"_s);
    QFile::remove(broken);
}

TEST_F(NodesDatabaseTest, MissingUserFilesAreReported)
{
    // The pristine file to hide, the single error expected, and the schemas that should end up
    // attached.
    struct Case
    {
        QString pristineFile;
        QString message;
        QStringList attached;
    };
    const Case cases[] = {
        // Without Vocabulary.dat the Learned step is skipped as well.
        {u"Vocabulary.dat"_s,
         u"Không tìm thấy file: Vocabulary.dat!"_s,
         {u"main"_s, u"AVA"_s, u"Cá nhân"_s, u"Quoted"_s}},
        {u"Learned.dat"_s,
         u"Không tìm thấy file: Learned.dat!"_s,
         {u"main"_s, u"AVA"_s, u"Cá nhân"_s, u"Quoted"_s, u"Vocabulary"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pristineFile.toStdString());
        SetUp();
        dialogs.messages.clear();
        const QString aside = pristine(c.pristineFile) + u".aside"_s;
        // The file is moved back right after the attach, before any ASSERT can return early, so
        // later cases and tests find it in place.
        ASSERT_TRUE(QFile::rename(pristine(c.pristineFile), aside));
        dialogs.show(nodes->AttachDictionaries());
        QFile::rename(aside, pristine(c.pristineFile));

        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Error);
        EXPECT_EQ(dialogs.messages.first().text, c.message);
        EXPECT_EQ(attachedSchemas(*nodes), c.attached);
    }
}

TEST_F(NodesDatabaseTest, DetachAllDetachesEverySchemaAndCloses)
{
    // DetachAll detaches everything and closes the connection; a second call on the closed
    // connection does nothing.
    dialogs.show(nodes->AttachDictionaries());
    ASSERT_EQ(attachedSchemas(*nodes).size(), kAllAttached.size());
    nodes->DetachAll();
    EXPECT_FALSE(nodes->isOpen());
    nodes->DetachAll();                                         // closed already: nothing to do
    // Querying the schemas reopens the connection with only main.
    EXPECT_EQ(attachedSchemas(*nodes), QStringList{u"main"_s}); // reopened by the query
}

TEST_F(NodesDatabaseTest, CurrentDictionaryIsBoundNotSpliced)
{
    // A default-constructed store already holds Auto before reading anything.
    EXPECT_EQ(TNodesDatabase().currentDictionaryHeld(), u"Auto"_s);
    EXPECT_EQ(nodes->CurrentDictionary(), u"Auto"_s);

    // Names with quotes or SQL fragments are bound, not spliced into the text: afterwards config
    // still has one row and dicts still five.
    for (const QString& name : {u"Anh's"_s, u"x' WHERE 1=0; --"_s, u"Cá nhân"_s, u"Quo\"ted"_s}) {
        SCOPED_TRACE(name.toStdString());
        nodes->SetCurrentDictionary(name);
        EXPECT_EQ(nodes->CurrentDictionary(), name);
        EXPECT_EQ(nodes->currentDictionaryHeld(), name);
        EXPECT_EQ(nodes->QueryValue(u"SELECT count(*) FROM config"_s), u"1"_s);
        EXPECT_EQ(nodes->QueryValue(u"SELECT count(*) FROM dicts"_s), u"5"_s);
    }
    nodes->SetCurrentDictionary(u"Auto"_s);
}

// With the 'dic' row deleted, SetCurrentDictionary updates only the in-memory value; no row is
// inserted, so the stored value stays empty. The test then restores the row and Auto.
TEST_F(NodesDatabaseTest, SetCurrentDictionaryNeverInsertsTheRow)
{
    nodes->Exec(u"DELETE FROM config WHERE name='dic'"_s);
    EXPECT_EQ(nodes->CurrentDictionary(), u""_s);
    nodes->SetCurrentDictionary(u"AVA"_s);
    EXPECT_EQ(nodes->CurrentDictionary(), u""_s);
    EXPECT_EQ(nodes->currentDictionaryHeld(), u"AVA"_s);
    nodes->Exec(u"INSERT INTO config (id, name, value) VALUES (1, 'dic', 'Auto')"_s);
    nodes->SetCurrentDictionary(u"Auto"_s);
}

// "Cá nhân" stays non-removable after its built_in flag is cleared, so it is protected by name;
// AVA is protected as built-in. Unknown names, missing ones and names with quotes are removable.
TEST_F(NodesDatabaseTest, IsRemovableFollowsNameAndBuiltIn)
{
    nodes->Exec(u"UPDATE dicts SET built_in = 0 WHERE name = 'Cá nhân'"_s);
    EXPECT_FALSE(nodes->IsRemovable(u"Cá nhân"_s)); // whatever its row says
    EXPECT_FALSE(nodes->IsRemovable(u"AVA"_s));
    EXPECT_TRUE(nodes->IsRemovable(u"Missing"_s));
    EXPECT_TRUE(nodes->IsRemovable(u"Unknown"_s));
    EXPECT_TRUE(nodes->IsRemovable(u"it's"_s));
}

// One dicts row to insert; by default it is not built-in and is visible.
struct RepairRow
{
    QString name;
    int built_in = 0;
    int visible = 1;
};

// messages lists the names in the order the user is told them; changed is the flag RepairCatalogue
// returns.
struct RepairCase
{
    const char* label;
    QList<RepairRow> rows;
    QString current;
    bool changed;
    QStringList messages; // names the user is told about
    QStringList listed;   // the dictionary list afterwards
    QString currentAfter;
};

// A file that is missing for a while (an unmounted disk, a sync) costs no
// catalogue row: the dictionary only leaves the list, with one message.
TEST_F(NodesDatabaseTest, RepairKeepsTheRowsOfMissingDictionaries)
{
    // Case 1: three visible rows lack files and are reported in row order, the hidden one is
    // skipped, and the current Gone falls back to Auto. Case 2 shows that a silent fallback of the
    // current dictionary still returns changed false.
    const RepairCase cases[] = {
        {"missing dictionaries leave the list; the current one falls back to Auto",
         {{u"AVA"_s, 1}, {u"Gone"_s}, {u"Anh's"_s}, {u"GoneBuiltIn"_s, 1}, {u"HiddenGone"_s, 0, 0}},
         u"Gone"_s,
         true,
         {u"Gone"_s, u"Anh's"_s, u"GoneBuiltIn"_s},
         {u"AVA"_s},
         u"Auto"_s},
        {"a hidden current dictionary without file falls back silently",
         {{u"AVA"_s, 1}, {u"HiddenGone"_s, 0, 0}},
         u"HiddenGone"_s,
         false,
         {},
         {u"AVA"_s},
         u"Auto"_s},
        {"every file there: nothing changes",
         {{u"AVA"_s, 1}, {u"Cá nhân"_s}},
         u"AVA"_s,
         false,
         {},
         {u"AVA"_s, u"Cá nhân"_s},
         u"AVA"_s},
    };

    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A store of its own, on a copy: what was reported stays with the store.
        const QString copy = fx->root() + u"repair-mivo.dic"_s;
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(nodes->fileName(), copy));
        TNodesDatabase store;
        store.setFileName(copy);
        store.setKey(fx->key());
        store.Open();
        store.Exec(u"DELETE FROM dicts"_s);
        int ord = 0;
        QStringList rows;
        for (const RepairRow& r : c.rows) {
            ++ord;
            // ?1 supplies both did and ord, so rows keep the order of the case.
            store.Exec(u"INSERT INTO dicts (did, name, built_in, num, visible, ord) "
                       u"VALUES (?1, ?2, ?3, 0, ?4, ?1)"_s,
                       {QString::number(ord), r.name, QString::number(r.built_in),
                        QString::number(r.visible)});
            rows.append(r.name);
        }
        // The current dictionary is set before the list is loaded, so the repair sees it.
        store.SetCurrentDictionary(c.current);
        DictionaryList() = store.LoadCatalogue();
        dialogs.messages.clear();

        EXPECT_EQ(dialogs.noticed(store.RepairCatalogue()).changed, c.changed);

        QStringList told;
        for (const RecordingDialogs::Message& m : std::as_const(dialogs.messages)) {
            EXPECT_EQ(m.kind, MessageKind::Information);
            EXPECT_TRUE(m.text.contains(u"không có trong thư mục \"dic\"."_s));
            EXPECT_FALSE(m.text.contains(u"xóa"_s));
            // Extracts the dictionary name between the message's fixed opening and " không có
            // trong".
            told.append(m.text.mid(8).section(u" không có trong"_s, 0, 0));
        }
        EXPECT_EQ(told, c.messages);
        EXPECT_EQ(namesOf(DictionaryList()), c.listed);
        EXPECT_EQ(store.CurrentDictionary(), c.currentAfter);
        EXPECT_EQ(store.currentDictionaryHeld(), c.currentAfter);

        QStringList remaining;
        Statement st = store.Prepare(u"SELECT name FROM dicts ORDER BY ord"_s);
        while (st.step() == StepResult::Row)
            remaining.append(st.columnText(0));
        // Releases the prepared statement before the store is used again.
        st = Statement();
        EXPECT_EQ(remaining, rows);

        // The next menu build tells nothing new.
        dialogs.messages.clear();
        DictionaryList() = store.LoadCatalogue();
        dialogs.noticed(store.RepairCatalogue());
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(namesOf(DictionaryList()), c.listed);
    }
}

} // namespace

// A catalogue longer than the library can attach must not crowd out the user
// files: the list stops at the limit and Vocabulary and Learned still attach.
TEST(FullCatalogueTest, TheUserFilesAlwaysFindRoom)
{
    // A store first measures how many files SQLite lets it attach. Then limit + 1 dictionaries are
    // added, one more than fits.
    FixtureBuilder fx;
    fx.writeUserFiles();
    TNodesDatabase probe;
    const int limit = [&] {
        probe.setFileName(fx.writeMainStore());
        probe.setKey(fx.key());
        probe.Open();
        return DictionaryLimit(probe);
    }();
    probe.Close();
    ASSERT_EQ(limit, kDictionaryLimit); // the SQLite build leaves room for all 62
    for (int i = 0; i <= limit; ++i)
        fx.addDictionary({.name = u"D%1"_s.arg(i), .entries = {{.title = u"w"_s}}, .ord = i});

    TNodesDatabase nodes;
    nodes.setFileName(fx.writeMainStore());
    nodes.setKey(fx.key());
    nodes.Open();
    // LoadCatalogue stops at the limit: D0 to D(limit - 1) are listed and D(limit) is dropped.
    DictionaryList() = nodes.LoadCatalogue();
    ASSERT_EQ(DictionaryList().size(), limit);
    EXPECT_EQ(DictionaryList().last().name, u"D%1"_s.arg(limit - 1));

    RecordingDialogs dialogs;
    // All listed dictionaries attach and Vocabulary and Learned still find room, with no message.
    dialogs.show(nodes.AttachDictionaries());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(nodes.IsAttached(u"D0"_s));
    EXPECT_TRUE(nodes.IsAttached(u"D%1"_s.arg(limit - 1)));
    EXPECT_FALSE(nodes.IsAttached(u"D%1"_s.arg(limit)));
    EXPECT_TRUE(nodes.IsAttached(u"Vocabulary"_s));
    EXPECT_TRUE(nodes.IsAttached(u"Learned"_s));
    // Detaches and empties the global list so the extra dictionaries do not reach other tests.
    nodes.DetachAll();
    DictionaryList().clear();
}
