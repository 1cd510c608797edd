#include "fixtureBuilder.h"
#include "recordingDialogs.h"
#include "storeTestHelpers.h"

#include "config/dataDirectory.h"
#include "config/programFolder.h"
#include "config/userFolder.h"
#include "store/dictPaths.h"
#include "store/lookup.h"
#include "store/stores.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// An installed program folder: AVA, the personal dictionary, pristine user
// files, everything in the program folder's dic/.
class StoresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.addDictionary({.name = u"AVA"_s,
                          .entries = {{.title = u"house"_s, .body = u"ngôi nhà"_s}},
                          .built_in = 1,
                          .ord = 1});
        fx.addDictionary({.name = u"Cá nhân"_s, .ord = 2});
        fx.writeUserFiles();
    }
    void TearDown() override { DictionaryList().clear(); }

    FixtureBuilder fx;
    RecordingDialogs dialogs;
};

TEST_F(StoresTest, OpenStoresOpensBothStoresAndAttachesTheCatalogue)
{
    fx.writeMainStore();
    Stores stores;
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    EXPECT_EQ(stores.nodes().fileName(), MainStoreFileName());
    EXPECT_EQ(stores.histories().fileName(), HistoryFileName());
    EXPECT_TRUE(stores.histories().isOpen());
    EXPECT_EQ(stores.histories().QueryValue(u"SELECT count(*) FROM histories"_s), u"0"_s);

    EXPECT_EQ(ScannedDicFiles(), (QStringList{u"dic/AVA.dic"_s, u"dic/Cá nhân.dic"_s}));
    EXPECT_EQ(namesOf(DictionaryList()), (QStringList{u"AVA"_s, u"Cá nhân"_s}));
    EXPECT_EQ(attachedSchemas(stores.nodes()),
              (QStringList{u"main"_s, u"AVA"_s, u"Cá nhân"_s, u"Vocabulary"_s, u"Learned"_s}));
    EXPECT_EQ(
        stores.nodes().QueryValue(u"SELECT body FROM AVA.nodes WHERE title = ?"_s, {u"house"_s}),
        u"ngôi nhà"_s);

    stores.CloseStores();
    EXPECT_FALSE(stores.nodes().isOpen());
    EXPECT_FALSE(stores.histories().isOpen());
}

// An installed program through upgrades: the fixture's folder plays the
// package's shared data, a user folder is seeded from it. What the package
// adds or drops, and what the user deleted, reaches the catalogue once and
// without a message.
TEST_F(StoresTest, TheCatalogueFollowsThePackageQuietly)
{
    fx.addDictionary(
        {.name = u"Anh Anh"_s, .entries = {{.title = u"tree"_s}}, .built_in = 1, .ord = 3});
    fx.addDictionary({.name = u"Cũ"_s, .entries = {{.title = u"old"_s}}, .ord = 4});
    fx.writeMainStore();
    const QString shared = fx.programFolder();
    QTemporaryDir home;
    const QString user = home.path() + u"/mivo/"_s;
    ASSERT_EQ(SeedUserFolder(shared, user), QString());

    // The upgrade adds "Mới" (file and row, hidden at first as shipped) and
    // drops "Cũ"; the user deleted the link of "Anh Anh" by hand.
    fx.addDictionary({.name = u"Mới"_s,
                      .entries = {{.title = u"xin chào"_s}},
                      .built_in = 1,
                      .visible = 1,
                      .ord = 5});
    fx.addDictionary({.name = u"Ẩn"_s, .entries = {{.title = u"hidden"_s}}, .visible = 0});
    fx.writeMainStore();
    const QString setAside = home.path() + u"/Cũ.dic"_s;
    ASSERT_TRUE(QFile::rename(shared + u"dic/Cũ.dic"_s, setAside));
    ASSERT_EQ(SeedUserFolder(shared, user), QString());
    ASSERT_TRUE(QFile::remove(user + u"dic/Anh Anh.dic"_s));

    SetProgramFolder(user);
    ResetDataDirectory();
    const auto openOnce = [&](const char* label) {
        SCOPED_TRACE(label);
        RecordingDialogs seen;
        Stores stores;
        stores.setPackageFolder(shared);
        ASSERT_TRUE(seen.noticed(stores.OpenStores()).ok);
        EXPECT_TRUE(seen.messages.isEmpty()) << seen.messages.first().text.toStdString();
        EXPECT_EQ(namesOf(DictionaryList()), (QStringList{u"AVA"_s, u"Cá nhân"_s, u"Mới"_s}));
        EXPECT_EQ(stores.nodes().QueryValue(u"SELECT group_concat(name || ':' || built_in || "
                                            u"visible, ' ') FROM (SELECT * FROM dicts ORDER BY "
                                            u"ord)"_s),
                  u"AVA:11 Cá nhân:01 Mới:11 Ẩn:00"_s);
        EXPECT_EQ(stores.nodes().QueryValue(u"SELECT title FROM \"Mới\".nodes"_s), u"xin chào"_s);
        stores.CloseStores();
    };
    openOnce("first start after the upgrade");
    EXPECT_FALSE(QFileInfo(user + u"dic/Cũ.dic"_s).isSymLink()) << "the dangling link went";
    openOnce("the next start");

    // A later package ships "Cũ" again: it comes back; "Anh Anh" stays deleted.
    ASSERT_TRUE(QFile::rename(setAside, shared + u"dic/Cũ.dic"_s));
    ASSERT_EQ(SeedUserFolder(shared, user), QString());
    RecordingDialogs seen;
    Stores stores;
    stores.setPackageFolder(shared);
    ASSERT_TRUE(seen.noticed(stores.OpenStores()).ok);
    EXPECT_TRUE(seen.messages.isEmpty());
    EXPECT_EQ(namesOf(DictionaryList()), (QStringList{u"AVA"_s, u"Cá nhân"_s, u"Mới"_s, u"Cũ"_s}));
    stores.CloseStores();
    fx.activate();
}

TEST_F(StoresTest, AMissingPersonalDictionaryStopsTheProgram)
{
    fx.writeMainStore();
    fx.writeSetting(u"Settings"_s, u"url"_s, u"https://support.example/"_s);
    QFile::remove(DictFileName(u"Cá nhân"_s));

    Stores stores;
    EXPECT_FALSE(dialogs.noticed(stores.OpenStores()).ok);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages.first().text,
              u"Từ điển \"Cá nhân.dic\" đã bị xóa. Bạn vui lòng cài lại MIVOdic! \n\r"
              u"Liên hệ https://support.example/ để biết thêm thông tin."_s);
}

TEST_F(StoresTest, AFailedStartupCheckStopsBeforeAnyStoreOpens)
{
    fx.writeMainStore();
    QFile::remove(fx.programFolder() + u"dic/history.dat"_s);

    Stores stores;
    EXPECT_FALSE(dialogs.noticed(stores.OpenStores()).ok);
    EXPECT_FALSE(stores.nodes().isOpen());
    EXPECT_FALSE(stores.histories().isOpen());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().text.startsWith(u"Không tìm thấy file history.dat!"_s));
}

// An unmounted disk or a sync in progress: the dictionary leaves the list for
// the run (one message), keeps its catalogue row, and is used again in its
// place, with its visibility, when its file is back.
TEST_F(StoresTest, AMissingDictionaryKeepsItsPlaceAndComesBack)
{
    fx.addDictionary(
        {.name = u"Pháp"_s, .entries = {{.title = u"maison"_s, .body = u"nhà"_s}}, .ord = 3});
    fx.addDictionary({.name = u"Đức"_s, .entries = {{.title = u"Haus"_s}}, .ord = 4});
    fx.addDictionary({.name = u"Ẩn"_s, .visible = 0, .ord = 5});
    fx.writeMainStore();
    const QString french = DictFileName(u"Pháp"_s);
    const QString hidden = DictFileName(u"Ẩn"_s);
    ASSERT_TRUE(QFile::rename(french, french + u".away"_s));
    ASSERT_TRUE(QFile::rename(hidden, hidden + u".away"_s));

    Stores stores;
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Information);
    EXPECT_TRUE(dialogs.messages.first().text.startsWith(
        u"Từ điển Pháp không có trong thư mục \"dic\"."_s));
    EXPECT_EQ(namesOf(DictionaryList()), (QStringList{u"AVA"_s, u"Cá nhân"_s, u"Đức"_s}));

    // The menu is built and rebuilt while the file is away: no row goes, nothing more is said.
    for (int i = 0; i < 2; ++i) {
        dialogs.noticed(stores.nodes().RepairCatalogue());
        ScanDicFolder();
        dialogs.show(stores.nodes().LoadDictionaryList());
        dialogs.show(stores.nodes().AttachDictionaries());
    }
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(stores.nodes().QueryValue(u"SELECT group_concat(name || ':' || visible, ' ') "
                                        u"FROM (SELECT * FROM dicts ORDER BY ord)"_s),
              u"AVA:1 Cá nhân:1 Pháp:1 Đức:1 Ẩn:0"_s);

    ASSERT_TRUE(QFile::rename(french + u".away"_s, french));
    ASSERT_TRUE(QFile::rename(hidden + u".away"_s, hidden));
    ScanDicFolder();
    dialogs.show(stores.nodes().LoadDictionaryList());
    dialogs.show(stores.nodes().AttachDictionaries());
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(namesOf(DictionaryList()),
              (QStringList{u"AVA"_s, u"Cá nhân"_s, u"Pháp"_s, u"Đức"_s}));
    TNodeRec entry;
    Lookup(stores.nodes(), u"maison"_s, u"Pháp"_s, entry);
    EXPECT_EQ(entry.body, u"nhà"_s);
}

// A dictionary file in dic/ without a catalogue row (the row was lost) is
// registered again at the end of the list, once it has settled.
TEST_F(StoresTest, ADictionaryFileWithoutRowIsRegisteredAgain)
{
    fx.writeMainStore();
    const QString lost = fx.addDictionary(
        {.name = u"Lạc"_s, .entries = {{.title = u"lost"_s, .body = u"lạc"_s}}, .listed = false});
    const QString fresh =
        fx.addDictionary({.name = u"Mới"_s, .entries = {{.title = u"new"_s}}, .listed = false});
    fx.writeRawFile(u"program/dic/Rác.dic"_s, "not a dictionary");
    for (const QString& path : QStringList{lost, fx.dicFolder() + u"Rác.dic"_s}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
    }

    Stores stores;
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    // The file that is not a dictionary is named once and not registered.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().text.startsWith(u"Từ điển \"Rác\" bị hỏng"_s));
    EXPECT_EQ(namesOf(DictionaryList()), (QStringList{u"AVA"_s, u"Cá nhân"_s, u"Lạc"_s}));
    EXPECT_EQ(stores.nodes().QueryValue(
                  u"SELECT did || ' ' || num || ' ' || visible || ' ' || built_in FROM dicts "
                  u"WHERE name = ?"_s,
                  {u"Lạc"_s}),
              u"3 1 1 0"_s);
    TNodeRec entry;
    Lookup(stores.nodes(), u"lost"_s, u"Lạc"_s, entry);
    EXPECT_EQ(entry.body, u"lạc"_s);
    // A file written just now may be an import about to add its own row.
    EXPECT_EQ(stores.nodes().QueryValue(u"SELECT count(*) FROM dicts WHERE name = ?"_s, {u"Mới"_s}),
              u"0"_s);
    QFile::remove(fresh);
}

// An empty history.dat (a crash while it was written, a full disk) is set
// aside at start-up, not deleted, and a pristine history is used.
TEST_F(StoresTest, AnEmptyHistoryIsSetAsideAtStartup)
{
    fx.writeMainStore();
    fx.writeRawFile(u"program/dic/history.dat"_s, QByteArray());

    Stores stores;
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Warning);
    EXPECT_TRUE(dialogs.messages.first().text.contains(u"history.dat.damaged-"_s));
    const QStringList aside =
        QDir(fx.dicFolder()).entryList({u"history.dat.damaged-*"_s}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(QFileInfo(fx.dicFolder() + aside.first()).size(), 0);
    EXPECT_EQ(stores.histories().AddHistory({.title = u"house"_s, .dic_name = u"AVA"_s}).id, 1);
    EXPECT_EQ(stores.histories().LastTitle(), u"house"_s);
}

TEST_F(StoresTest, ReopenStoresFollowsTheNewDataDirectory)
{
    fx.writeMainStore();
    Stores stores;
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);

    // A moved data directory with a catalogue of its own.
    const QString data = fx.useSeparateDataDirectory();
    fx.addDictionary({.name = u"Cá nhân"_s, .listed = false});
    fx.addDictionary(
        {.name = u"Pháp Việt"_s, .entries = {{.title = u"maison"_s, .body = u"nhà"_s}}, .ord = 3});
    fx.writeMainStore(u"Pháp Việt"_s);
    fx.writeUserFiles(data);

    dialogs.show(stores.ReopenStores());
    // AVA has no file in the new folder: it stays in the catalogue, out of the list.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().text.startsWith(u"Từ điển AVA không có"_s));
    EXPECT_EQ(stores.nodes().fileName(), data + u"dic/mivo.dic"_s);
    EXPECT_EQ(stores.histories().fileName(), data + u"dic/history.dat"_s);
    EXPECT_TRUE(stores.histories().isOpen());
    EXPECT_EQ(stores.nodes().CurrentDictionary(), u"Pháp Việt"_s);
    EXPECT_EQ(ScannedDicFiles(), (QStringList{u"dic/Cá nhân.dic"_s, u"dic/Pháp Việt.dic"_s}));
    EXPECT_EQ(namesOf(DictionaryList()), (QStringList{u"Cá nhân"_s, u"Pháp Việt"_s}));
    EXPECT_EQ(attachedSchemas(stores.nodes()), (QStringList{u"main"_s, u"Cá nhân"_s, u"Pháp Việt"_s,
                                                            u"Vocabulary"_s, u"Learned"_s}));
}

TEST_F(StoresTest, ReopenStoresThrowsWhenTheNewMainStoreIsMissing)
{
    fx.writeMainStore();
    Stores stores;
    ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    fx.useSeparateDataDirectory();
    EXPECT_THROW(dialogs.show(stores.ReopenStores()), StoreError);
}

} // namespace
