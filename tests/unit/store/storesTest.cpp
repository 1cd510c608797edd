#include "fixtureBuilder.h"
#include "recordingDialogs.h"
#include "storeTestHelpers.h"

#include "store/dictPaths.h"
#include "store/stores.h"

#include <QFile>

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
    ASSERT_TRUE(stores.OpenStores(dialogs));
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

TEST_F(StoresTest, AMissingPersonalDictionaryStopsTheProgram)
{
    fx.writeMainStore();
    fx.writeSetting(u"Settings"_s, u"url"_s, u"https://support.example/"_s);
    QFile::remove(DictFileName(u"Cá nhân"_s));

    Stores stores;
    EXPECT_FALSE(stores.OpenStores(dialogs));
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
    EXPECT_FALSE(stores.OpenStores(dialogs));
    EXPECT_FALSE(stores.nodes().isOpen());
    EXPECT_FALSE(stores.histories().isOpen());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().text.startsWith(u"Không tìm thấy file history.dat!"_s));
}

TEST_F(StoresTest, ReopenStoresFollowsTheNewDataDirectory)
{
    fx.writeMainStore();
    Stores stores;
    ASSERT_TRUE(stores.OpenStores(dialogs));

    // A moved data directory with a catalogue of its own.
    const QString data = fx.useSeparateDataDirectory();
    fx.addDictionary({.name = u"Cá nhân"_s, .listed = false});
    fx.addDictionary(
        {.name = u"Pháp Việt"_s, .entries = {{.title = u"maison"_s, .body = u"nhà"_s}}, .ord = 3});
    fx.writeMainStore(u"Pháp Việt"_s);
    fx.writeUserFiles(data);

    stores.ReopenStores(dialogs);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(stores.nodes().fileName(), data + u"dic/mivo.dic"_s);
    EXPECT_EQ(stores.histories().fileName(), data + u"dic/history.dat"_s);
    EXPECT_TRUE(stores.histories().isOpen());
    EXPECT_EQ(stores.nodes().CurrentDictionary(), u"Pháp Việt"_s);
    EXPECT_EQ(ScannedDicFiles(), (QStringList{u"dic/Cá nhân.dic"_s, u"dic/Pháp Việt.dic"_s}));
    EXPECT_EQ(namesOf(DictionaryList()), (QStringList{u"AVA"_s, u"Cá nhân"_s, u"Pháp Việt"_s}));
    // AVA has no file in the new folder and stays detached.
    EXPECT_EQ(attachedSchemas(stores.nodes()), (QStringList{u"main"_s, u"Cá nhân"_s, u"Pháp Việt"_s,
                                                            u"Vocabulary"_s, u"Learned"_s}));
}

TEST_F(StoresTest, ReopenStoresThrowsWhenTheNewMainStoreIsMissing)
{
    fx.writeMainStore();
    Stores stores;
    ASSERT_TRUE(stores.OpenStores(dialogs));
    fx.useSeparateDataDirectory();
    EXPECT_THROW(stores.ReopenStores(dialogs), StoreError);
}

} // namespace
