/*
 * Checks that THistoriesDatabase derives a key from its pass phrase on the first Open and reuses
 * it on later Opens. It also checks that the file stays readable with the pass phrase alone, and
 * that the cached key is dropped for another pass phrase and replaced for a file with another
 * salt. TMivoDatabase is shown never to cache. A separate test compares CurrentUserName with the
 * passwd entry of the effective user.
 */
#include "fixtureBuilder.h"
#include "keyedDatabaseWriter.h"
#include "recordingDialogs.h"

#include "platform/userName.h"
#include "store/historiesDatabase.h"
#include "store/mivoDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// The history store reopens with a key derived once from its pass phrase.
class KeyCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.writeUserFiles();
        // Every test opens this file under the fixture's program folder with fx.key() as the pass
        // phrase.
        path = fx.programFolder() + u"dic/history.dat"_s;
    }

    static QString rowCount(TMivoDatabase& db)
    {
        // QueryValue returns text, so counts are compared as strings such as "0".
        return db.QueryValue(u"SELECT count(*) FROM histories"_s);
    }

    FixtureBuilder fx;
    QString path;
    RecordingDialogs dialogs;
};

TEST_F(KeyCacheTest, ReopensWithTheCachedKeyAndLeavesTheFileAsItWas)
{
    THistoriesDatabase store;
    store.setFileName(path);
    store.setKey(fx.key());
    EXPECT_FALSE(store.hasCachedKey());
    store.Open();
    EXPECT_FALSE(store.openedWithCachedKey());
    EXPECT_TRUE(store.hasCachedKey());
    EXPECT_EQ(rowCount(store), u"0"_s);
    store.Close();
    store.Open();
    EXPECT_TRUE(store.openedWithCachedKey());
    EXPECT_EQ(rowCount(store), u"0"_s);

    // Each insertion closes the store; the next one reopens it with the raw key.
    EXPECT_EQ(store.AddHistory({.title = u"apple"_s, .dic_name = u"AVA"_s}, dialogs), 1);
    EXPECT_EQ(store.AddHistory({.title = u"house"_s, .dic_name = u"AVA"_s}, dialogs), 2);
    EXPECT_FALSE(store.isOpen());
    // The query on the closed store opens it again, and the check after it shows the cached key
    // was used.
    EXPECT_EQ(rowCount(store), u"2"_s);
    EXPECT_TRUE(store.openedWithCachedKey());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    store.Close();

    // Still keyed with the pass phrase: a store without the cache reads it.
    TMivoDatabase plain;
    plain.setFileName(path);
    plain.setKey(fx.key());
    plain.Open();
    EXPECT_FALSE(plain.hasCachedKey());
    EXPECT_EQ(plain.QueryValue(u"SELECT title FROM histories WHERE id = 2"_s), u"house"_s);
}

TEST_F(KeyCacheTest, AWrongPassPhraseStillFails)
{
    THistoriesDatabase store;
    store.setFileName(path);
    store.setKey(fx.key() + u"x"_s);
    store.Open();
    EXPECT_FALSE(store.hasCachedKey());
    EXPECT_FALSE(store.openedWithCachedKey());
    // With a wrong pass phrase no key is cached, and the first query throws StoreError.
    EXPECT_THROW(rowCount(store), StoreError);

    // A key cached for the right pass phrase is not used for another one.
    store.setKey(fx.key());
    store.Open();
    ASSERT_TRUE(store.hasCachedKey());
    // Setting a different pass phrase drops the key derived for the previous one, so the next Open
    // derives again and fails.
    store.setKey(u"wrong"_s);
    EXPECT_FALSE(store.hasCachedKey());
    store.Open();
    EXPECT_FALSE(store.openedWithCachedKey());
    EXPECT_THROW(rowCount(store), StoreError);
}

TEST_F(KeyCacheTest, AReplacedFileFallsBackToThePassPhrase)
{
    THistoriesDatabase store;
    store.setFileName(path);
    store.setKey(fx.key());
    store.Open();
    ASSERT_TRUE(store.hasCachedKey());
    store.Close();

    // Same pass phrase, new salt: the cached key no longer fits.
    const QString other = fx.root() + u"other.dat"_s;
    {
        KeyedDatabaseWriter w(other, fx.key());
        w.exec(u"CREATE TABLE histories (id INTEGER, title TEXT);"
               u"INSERT INTO histories VALUES (7, 'replaced');"_s);
        w.commit();
    }
    // The old file is replaced by one keyed with the same pass phrase but its own salt.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(other, path));

    // The cached key does not open the new file, so Open falls back to the pass phrase, reads
    // "replaced", and caches a key for this file.
    store.Open();
    EXPECT_FALSE(store.openedWithCachedKey());
    EXPECT_EQ(store.QueryValue(u"SELECT title FROM histories"_s), u"replaced"_s);
    // Derived again for the new file.
    EXPECT_TRUE(store.hasCachedKey());
    store.Close();
    store.Open();
    EXPECT_TRUE(store.openedWithCachedKey());
    EXPECT_EQ(store.QueryValue(u"SELECT id FROM histories"_s), u"7"_s);
}

TEST_F(KeyCacheTest, OtherStoresKeepDerivingFromThePassPhrase)
{
    // The base store type never caches, even across a Close and Open.
    TMivoDatabase store;
    store.setFileName(path);
    store.setKey(fx.key());
    store.Open();
    EXPECT_EQ(rowCount(store), u"0"_s);
    EXPECT_FALSE(store.hasCachedKey());
    store.Close();
    store.Open();
    EXPECT_FALSE(store.openedWithCachedKey());
    EXPECT_EQ(rowCount(store), u"0"_s);
}

TEST(UserNameTest, IsTheLoginNameOfTheEffectiveUser)
{
    const QString name = CurrentUserName();
    EXPECT_FALSE(name.isEmpty());
    // The name must be non-empty and at most 255 characters.
    EXPECT_LE(name.size(), 255);
    const passwd* entry = getpwuid(geteuid());
    // With a passwd entry, the name must be its login name. Without one, it falls back to $USER,
    // or "Unknown" when that is empty.
    if (entry)
        EXPECT_EQ(name, QString::fromLocal8Bit(entry->pw_name));
    else
        EXPECT_EQ(name, qEnvironmentVariableIsEmpty("USER") ? u"Unknown"_s
                                                            : qEnvironmentVariable("USER"));
}

} // namespace
