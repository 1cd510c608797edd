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
    static void TearDownTestSuite()
    {
        nodes.reset();
        fx.reset();
        DictionaryList().clear();
    }

    void SetUp() override
    {
        fx->activate();
        for (const QString& schema : attachedSchemas(*nodes)) {
            if (schema != u"main"_s)
                nodes->Detach(schema);
        }
        QFile::remove(VocabularyFileName());
        QFile::remove(LearnedFileName());
        DictionaryList() = nodes->LoadCatalogue();
    }

    static QString pristine(const QString& file) { return fx->programFolder() + u"dic/"_s + file; }

    static inline std::unique_ptr<FixtureBuilder> fx;
    static inline std::unique_ptr<TNodesDatabase> nodes;
    RecordingDialogs dialogs;
};

const QStringList kAllAttached{u"main"_s,   u"AVA"_s,        u"Cá nhân"_s,
                               u"Quoted"_s, u"Vocabulary"_s, u"Learned"_s};

TEST_F(NodesDatabaseTest, AttachesEachExistingFileOnceAndCopiesTheUserFiles)
{
    ASSERT_EQ(namesOf(DictionaryList()),
              (QStringList{u"AVA"_s, u"Cá nhân"_s, u"Quo\"ted"_s, u"Missing"_s, u"mivo"_s}));
    ASSERT_FALSE(QFileInfo::exists(VocabularyFileName()));

    nodes->AttachDictionaries(dialogs);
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
    EXPECT_TRUE(nodes->IsAttached(u"  AVA "_s));
    EXPECT_FALSE(nodes->IsAttached(u"ava"_s));

    nodes->AttachDictionaries(dialogs);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(attachedSchemas(*nodes), kAllAttached);
}

TEST_F(NodesDatabaseTest, AnAttachFailureEndsTheLoopButTheUserFilesFollow)
{
    const QString broken = fx->dicFolder() + u"Broken.dic"_s;
    fx->writeRawFile(u"data/Mivo/dic/Broken.dic"_s, "this is not a database at all");
    DictionaryList() = {{.did = 1, .name = u"AVA"_s},
                        {.did = 9, .name = u"Broken"_s},
                        {.did = 2, .name = u"Cá nhân"_s}};

    nodes->AttachDictionaries(dialogs);
    QFile::remove(broken);

    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages.first().text,
              u"Lỗi hệ thống: file is not a database (Error 26). "_s + broken);
    EXPECT_EQ(attachedSchemas(*nodes),
              (QStringList{u"main"_s, u"AVA"_s, u"Vocabulary"_s, u"Learned"_s}));
}

TEST_F(NodesDatabaseTest, MissingUserFilesAreReported)
{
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
        ASSERT_TRUE(QFile::rename(pristine(c.pristineFile), aside));
        nodes->AttachDictionaries(dialogs);
        QFile::rename(aside, pristine(c.pristineFile));

        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Error);
        EXPECT_EQ(dialogs.messages.first().text, c.message);
        EXPECT_EQ(attachedSchemas(*nodes), c.attached);
    }
}

TEST_F(NodesDatabaseTest, DetachAllDetachesEverySchemaAndCloses)
{
    nodes->AttachDictionaries(dialogs);
    ASSERT_EQ(attachedSchemas(*nodes).size(), kAllAttached.size());
    nodes->DetachAll();
    EXPECT_FALSE(nodes->isOpen());
    nodes->DetachAll();                                         // closed already: nothing to do
    EXPECT_EQ(attachedSchemas(*nodes), QStringList{u"main"_s}); // reopened by the query
}

TEST_F(NodesDatabaseTest, CurrentDictionaryIsBoundNotSpliced)
{
    EXPECT_EQ(TNodesDatabase().currentDictionaryHeld(), u"Auto"_s);
    EXPECT_EQ(nodes->CurrentDictionary(), u"Auto"_s);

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

TEST_F(NodesDatabaseTest, IsRemovableFollowsNameAndBuiltIn)
{
    nodes->Exec(u"UPDATE dicts SET built_in = 0 WHERE name = 'Cá nhân'"_s);
    EXPECT_FALSE(nodes->IsRemovable(u"Cá nhân"_s)); // whatever its row says
    EXPECT_FALSE(nodes->IsRemovable(u"AVA"_s));
    EXPECT_TRUE(nodes->IsRemovable(u"Missing"_s));
    EXPECT_TRUE(nodes->IsRemovable(u"Unknown"_s));
    EXPECT_TRUE(nodes->IsRemovable(u"it's"_s));
}

struct RepairRow
{
    QString name;
    int built_in = 0;
    int visible = 1;
};

struct RepairCase
{
    const char* label;
    QList<RepairRow> rows;
    QString current;
    bool deleted;
    QStringList messages; // names that get the information box
    QStringList remaining;
    QString currentAfter;
};

TEST_F(NodesDatabaseTest, RepairRemovesRowsOfRemovableDictionariesWithoutFiles)
{
    // "Cá nhân.dic" is absent during these cases.
    const QString personal = DictFileName(u"Cá nhân"_s);
    ASSERT_TRUE(QFile::rename(personal, personal + u".aside"_s));

    const RepairCase cases[] = {
        {"listed missing dictionaries go, the current one falls back to Auto",
         {{u"AVA"_s, 1},
          {u"Cá nhân"_s},
          {u"Gone"_s},
          {u"Anh's"_s},
          {u"GoneBuiltIn"_s, 1},
          {u"HiddenGone"_s, 0, 0}},
         u"Gone"_s,
         true,
         {u"Gone"_s, u"Anh's"_s},
         {u"AVA"_s, u"Cá nhân"_s, u"GoneBuiltIn"_s, u"HiddenGone"_s},
         u"Auto"_s},
        {"a hidden current dictionary without file goes silently",
         {{u"AVA"_s, 1}, {u"HiddenGone"_s, 0, 0}},
         u"HiddenGone"_s,
         true,
         {},
         {u"AVA"_s},
         u"Auto"_s},
        {"nothing removable: nothing changes",
         {{u"AVA"_s, 1}, {u"Cá nhân"_s}, {u"GoneBuiltIn"_s, 1}},
         u"GoneBuiltIn"_s,
         false,
         {},
         {u"AVA"_s, u"Cá nhân"_s, u"GoneBuiltIn"_s},
         u"GoneBuiltIn"_s},
    };

    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.label);
        nodes->Exec(u"DELETE FROM dicts"_s);
        int ord = 0;
        for (const RepairRow& r : c.rows) {
            ++ord;
            nodes->Exec(u"INSERT INTO dicts (did, name, built_in, num, visible, ord) "
                        u"VALUES (?1, ?2, ?3, 0, ?4, ?1)"_s,
                        {QString::number(ord), r.name, QString::number(r.built_in),
                         QString::number(r.visible)});
        }
        nodes->SetCurrentDictionary(c.current);
        DictionaryList() = nodes->LoadCatalogue();
        dialogs.messages.clear();

        EXPECT_EQ(nodes->RepairCatalogue(dialogs), c.deleted);

        QStringList shown;
        for (const RecordingDialogs::Message& m : std::as_const(dialogs.messages)) {
            EXPECT_EQ(m.kind, MessageKind::Information);
            shown.append(m.text);
        }
        QStringList expected;
        for (const QString& name : c.messages)
            expected.append(u"Từ điển "_s + name +
                            u" không có trong thư mục \"dic\". Nó sẽ bị xóa khỏi MIVOdic."_s);
        EXPECT_EQ(shown, expected);

        QStringList remaining;
        Statement st = nodes->Prepare(u"SELECT name FROM dicts ORDER BY ord"_s);
        while (st.step() == StepResult::Row)
            remaining.append(st.columnText(0));
        EXPECT_EQ(remaining, c.remaining);
        EXPECT_EQ(nodes->CurrentDictionary(), c.currentAfter);
        EXPECT_EQ(nodes->currentDictionaryHeld(), c.currentAfter);
        // The dictionary list is the reloaded catalogue.
        EXPECT_EQ(namesOf(DictionaryList()), namesOf(nodes->LoadCatalogue()));

        // A second run has nothing left to do.
        dialogs.messages.clear();
        EXPECT_FALSE(nodes->RepairCatalogue(dialogs));
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
    QFile::rename(personal + u".aside"_s, personal);
}

} // namespace

// A catalogue longer than the library can attach must not crowd out the user
// files: the list stops at the limit and Vocabulary and Learned still attach.
TEST(FullCatalogueTest, TheUserFilesAlwaysFindRoom)
{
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
    DictionaryList() = nodes.LoadCatalogue();
    ASSERT_EQ(DictionaryList().size(), limit);
    EXPECT_EQ(DictionaryList().last().name, u"D%1"_s.arg(limit - 1));

    RecordingDialogs dialogs;
    nodes.AttachDictionaries(dialogs);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(nodes.IsAttached(u"D0"_s));
    EXPECT_TRUE(nodes.IsAttached(u"D%1"_s.arg(limit - 1)));
    EXPECT_FALSE(nodes.IsAttached(u"D%1"_s.arg(limit)));
    EXPECT_TRUE(nodes.IsAttached(u"Vocabulary"_s));
    EXPECT_TRUE(nodes.IsAttached(u"Learned"_s));
    nodes.DetachAll();
    DictionaryList().clear();
}
