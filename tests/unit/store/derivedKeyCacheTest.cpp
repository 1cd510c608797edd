#include "fixtureBuilder.h"
#include "keyedDatabaseWriter.h"
#include "recordingDialogs.h"

#include "store/derivedKeyCache.h"
#include "store/historiesDatabase.h"
#include "store/mivoDatabase.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Keyed files open with their derived key once it is known: in this process
// and, through keys.cache in the program folder, in the next one.
class DerivedKeyCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.writeUserFiles();
        path = fx.programFolder() + u"dic/history.dat"_s;
        newProcess();
    }

    // What a new process knows: only the cache file.
    static void newProcess() { DerivedKeyCache::instance().clearMemory(); }
    static int derivations() { return DerivedKeyCache::instance().derivations(); }
    static QString rowCount(TMivoDatabase& db)
    {
        return db.QueryValue(u"SELECT count(*) FROM histories"_s);
    }
    QString cacheFile() const { return fx.programFolder() + u"keys.cache"_s; }

    FixtureBuilder fx;
    QString path;
    RecordingDialogs dialogs;
};

TEST_F(DerivedKeyCacheTest, DerivesOnceThenReopensWithTheKnownKey)
{
    THistoriesDatabase store;
    store.setFileName(path);
    store.setKey(fx.key());
    store.Open();
    EXPECT_FALSE(store.openedWithCachedKey());
    EXPECT_EQ(derivations(), 1);
    EXPECT_EQ(rowCount(store), u"0"_s);

    // Each insertion closes the store; the next statement reopens it.
    EXPECT_EQ(store.AddHistory({.title = u"apple"_s, .dic_name = u"AVA"_s}).id, 1);
    EXPECT_EQ(store.AddHistory({.title = u"house"_s, .dic_name = u"AVA"_s}).id, 2);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(rowCount(store), u"2"_s);
    EXPECT_TRUE(store.openedWithCachedKey());
    EXPECT_EQ(derivations(), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    store.Close();

    // The file is still keyed with the pass phrase alone: SQLCipher opens it
    // without any help from the cache.
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    const QByteArray pass = fx.key().toUtf8();
    sqlite3_key(db, pass.constData(), int(pass.size()));
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM histories", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
}

TEST_F(DerivedKeyCacheTest, TheNextProcessReadsTheKeyFromAnOwnerOnlyFile)
{
    TMivoDatabase store;
    store.setFileName(path);
    store.setKey(fx.key());
    store.Open();
    EXPECT_EQ(derivations(), 1);
    store.Close();

    ASSERT_TRUE(QFileInfo::exists(cacheFile()));
    struct stat info
    {
    };
    ASSERT_EQ(stat(QFile::encodeName(cacheFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile file(cacheFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(fx.key().toUtf8())); // never the pass phrase itself

    newProcess();
    store.Open();
    EXPECT_TRUE(store.openedWithCachedKey());
    EXPECT_EQ(derivations(), 0);
    EXPECT_EQ(rowCount(store), u"0"_s);
}

TEST_F(DerivedKeyCacheTest, ADamagedOrStaleCacheIsRebuiltSilently)
{
    TMivoDatabase store;
    store.setFileName(path);
    store.setKey(fx.key());
    store.Open();
    store.Close();
    QFile file(cacheFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();

    // Garbage: ignored, derived again, written anew.
    fx.writeRawFile(u"program/keys.cache"_s, QByteArray(300, '\x07'));
    ASSERT_EQ(cacheFile(), fx.root() + u"program/keys.cache"_s);
    newProcess();
    store.Open();
    EXPECT_FALSE(store.openedWithCachedKey());
    EXPECT_EQ(rowCount(store), u"0"_s);
    EXPECT_EQ(derivations(), 1);
    store.Close();

    // A well-formed entry whose key is wrong for the file: the pass phrase
    // opens it and the entry is replaced by the right key.
    QByteArray stale = good;
    const qsizetype keyAt = stale.indexOf("x'") + 2;
    stale[keyAt] = stale.at(keyAt) == '0' ? '1' : '0';
    fx.writeRawFile(u"program/keys.cache"_s, stale);
    newProcess();
    store.Open();
    EXPECT_FALSE(store.openedWithCachedKey());
    EXPECT_EQ(rowCount(store), u"0"_s);
    newProcess();
    store.Open();
    EXPECT_TRUE(store.openedWithCachedKey());
    EXPECT_EQ(derivations(), 0);
}

TEST_F(DerivedKeyCacheTest, AWrongPassPhraseStillFails)
{
    TMivoDatabase store;
    store.setFileName(path);
    store.setKey(fx.key() + u"x"_s);
    store.Open();
    EXPECT_FALSE(store.openedWithCachedKey());
    EXPECT_THROW(rowCount(store), StoreError);
    // Nothing is remembered for a key that opened nothing...
    EXPECT_TRUE(DerivedKeyCache::instance().knownRawKeyFor(path, fx.key() + u"x"_s).isEmpty());

    // ...and the right pass phrase's key is not used for another one.
    store.setKey(fx.key());
    store.Open();
    EXPECT_EQ(rowCount(store), u"0"_s);
    store.setKey(u"wrong"_s);
    store.Open();
    EXPECT_FALSE(store.openedWithCachedKey());
    EXPECT_THROW(rowCount(store), StoreError);
}

TEST_F(DerivedKeyCacheTest, AReplacedFileFallsBackToItsOwnKey)
{
    TMivoDatabase store;
    store.setFileName(path);
    store.setKey(fx.key());
    store.Open();
    store.Close();

    // Same pass phrase, new salt: the known key no longer fits.
    const QString other = fx.root() + u"other.dat"_s;
    {
        KeyedDatabaseWriter w(other, fx.key());
        w.exec(u"CREATE TABLE histories (id INTEGER, title TEXT);"
               u"INSERT INTO histories VALUES (7, 'replaced');"_s);
        w.commit();
    }
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(other, path));

    store.Open();
    EXPECT_FALSE(store.openedWithCachedKey());
    EXPECT_EQ(store.QueryValue(u"SELECT title FROM histories"_s), u"replaced"_s);
    store.Close();
    store.Open();
    EXPECT_TRUE(store.openedWithCachedKey());
    EXPECT_EQ(store.QueryValue(u"SELECT id FROM histories"_s), u"7"_s);
}

TEST_F(DerivedKeyCacheTest, AttachedFilesUseTheirOwnKnownKeys)
{
    fx.addDictionary({.name = u"AVA"_s, .entries = {{.title = u"house"_s, .body = u"ngôi nhà"_s}}});
    const QString main = fx.writeMainStore();
    const QString ava = fx.dicFolder() + u"AVA.dic"_s;

    // A fresh process derives the keys of main, AVA and history.dat once; the
    // next one derives none.
    for (const int expectedDerivations : {3, 0}) {
        TMivoDatabase db;
        db.setFileName(main);
        db.setKey(fx.key());
        db.Open();
        db.Attach(ava, u"AVA"_s);
        db.Attach(path, u"H"_s);
        EXPECT_EQ(db.QueryValue(u"SELECT body FROM AVA.nodes WHERE title = 'house'"_s),
                  u"ngôi nhà"_s);
        EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM H.histories"_s), u"0"_s);
        EXPECT_EQ(derivations(), expectedDerivations);
        db.Close();
        newProcess();
    }

    // A wrong key stays an error 26 on attach, as before.
    TMivoDatabase wrong;
    wrong.setFileName(main);
    wrong.setKey(fx.key());
    wrong.Open();
    const QString foreign = fx.root() + u"foreign.dic"_s;
    {
        KeyedDatabaseWriter w(foreign, u"another pass phrase"_s);
        w.exec(u"CREATE TABLE nodes (nid INTEGER PRIMARY KEY, title TEXT);"_s);
        w.commit();
    }
    try {
        wrong.Attach(foreign, u"F"_s);
        FAIL() << "attached a file keyed with another pass phrase";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), SQLITE_NOTADB);
    }
}

} // namespace
