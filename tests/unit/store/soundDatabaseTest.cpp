/*
 * Tests TSoundDatabase against one keyed sound file built once for the whole suite. It covers
 * finding clips by node id, extracting them to files byte for byte, finding a word's id from its
 * normalised title, deleting a clip, and answering "no sound" on a wrong key or missing file.
 * SetUpTestSuite writes the file with KeyedDatabaseWriter and the sound key, and a test that
 * changes it works on a copy. SetUp re-activates the shared FixtureBuilder before each test.
 */
#include "fixtureBuilder.h"
#include "qStringPrinter.h"

#include "config/settings.h"
#include "store/soundDatabase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// A fixed seed makes the long clip identical on every run; bounded(256) gives each byte a value
// from 0 to 255.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile in(path);
    // A file that cannot be opened reads as empty.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A lesson-style sound file in a program folder of its own, keyed with the
// sound pass phrase: clips of several pieces, one byte, none and NULL.
class SoundDatabaseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fx = std::make_unique<FixtureBuilder>();
        // Three full kChunkBytes pieces plus 1234 bytes, so extraction spans four pieces, the last
        // one partial.
        longClip = randomBytes(3 * TSoundDatabase::kChunkBytes + 1234, 7);
        path = SoundFileName(u"us"_s);
        KeyedDatabaseWriter w(path, settings::SoundKey());
        w.exec(u"CREATE TABLE snds (nid INTEGER PRIMARY KEY, data BLOB);"
               u"CREATE TABLE nodes (id INTEGER PRIMARY KEY, title TEXT);"_s);
        // The rows are a multi-piece clip, a three-byte clip, an empty blob (20) and NULL (21).
        // The nodes table below gives titles only to 7 and 12.
        const QVariantList rows[] = {{7, longClip},
                                     {12, QByteArray("\xff\xfb\x90", 3)},
                                     {20, QByteArray("")},
                                     {21, QVariant()}};
        for (const QVariantList& row : rows)
            w.run(u"INSERT INTO snds (nid, data) VALUES (?, ?)"_s, row);
        w.run(u"INSERT INTO nodes (id, title) VALUES (?, ?)"_s, {7, u"Apple"_s});
        w.run(u"INSERT INTO nodes (id, title) VALUES (?, ?)"_s, {12, u"nhà"_s});
        w.commit();
    }
    static void TearDownTestSuite() { fx.reset(); }

    void SetUp() override { fx->activate(); }

    static QString output(const QString& name) { return fx->root() + u"out/"_s + name; }

    static std::unique_ptr<FixtureBuilder> fx;
    static QByteArray longClip;
    static QString path;
};

// These static members are shared by every test in the suite and released in TearDownTestSuite.
std::unique_ptr<FixtureBuilder> SoundDatabaseTest::fx;
QByteArray SoundDatabaseTest::longClip;
QString SoundDatabaseTest::path;

TEST_F(SoundDatabaseTest, FindsAndExtractsClipsByteForByte)
{
    TSoundDatabase db(path);
    db.Open();
    ASSERT_TRUE(db.isOpen());
    QDir().mkpath(output(QString()));

    const struct
    {
        qint64 nid;
        bool has;
        QByteArray clip;
    } cases[] = {
        {7, true, longClip}, {12, true, QByteArray("\xff\xfb\x90", 3)},
        {20, false, {}}, // an empty clip is no sound
        {21, false, {}},     {99, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nid);
        EXPECT_EQ(db.HasSound(c.nid), c.has);
        const QString file = output(u"us%1.mp3"_s.arg(c.nid));
        QFile::remove(file);
        if (c.has) {
            // An earlier file of the name is replaced whole.
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            // Twice the long clip's size, so any leftover tail would show if extraction did not
            // truncate.
            old.write(QByteArray(longClip.size() * 2, 'x'));
            old.close();
            db.ExtractSoundToFile(file, c.nid);
            EXPECT_EQ(readFile(file), c.clip);
        } else {
            // With no sound, extraction throws StoreError and leaves no file behind.
            EXPECT_THROW(db.ExtractSoundToFile(file, c.nid), StoreError);
            EXPECT_FALSE(QFile::exists(file));
        }
    }
    // Nothing but the clips themselves was left in the folder.
    EXPECT_EQ(QDir(output(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"us12.mp3"_s, u"us7.mp3"_s}));
}

TEST_F(SoundDatabaseTest, FindWordIdNormalisesTheWord)
{
    TSoundDatabase db(path);
    db.Open();
    // "Apple!" and " Apple " normalise to Apple, but "apple" does not match. "Nhà" and "nhà." both
    // match nhà. Input with quotes finds nothing.
    const struct
    {
        QString word;
        qint64 id;
    } cases[] = {
        {u"Apple!"_s, 7}, {u" Apple "_s, 7}, {u"apple"_s, 0}, // case kept for English words
        {u"Nhà"_s, 12},   {u"nhà."_s, 12},   {u"pear"_s, 0},  {u"x' OR '1'='1"_s, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.FindWordId(c.word), c.id) << c.word.toStdString();
}

TEST_F(SoundDatabaseTest, DeleteSoundRemovesTheRowOnly)
{
    // A copy keeps clip 12 in the suite's shared file for the other tests.
    const QString copy = fx->root() + u"copy.snd"_s;
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path, copy));
    TSoundDatabase db(copy);
    db.Open();
    ASSERT_TRUE(db.HasSound(12));
    db.DeleteSound(12);
    // Deleting a nid with no row is not an error.
    EXPECT_NO_THROW(db.DeleteSound(99));
    db.Close();

    // The file is reopened after Close to show the delete reached disk.
    TSoundDatabase reopened(copy);
    reopened.Open();
    EXPECT_FALSE(reopened.HasSound(12));
    EXPECT_TRUE(reopened.HasSound(7));
    EXPECT_EQ(reopened.FindWordId(u"nhà"_s), 12); // the lesson word stays
}

TEST_F(SoundDatabaseTest, WrongKeyOrMissingFileAnswersNoSound)
{
    TSoundDatabase wrongKey(path);
    // setKey before Open replaces the sound key; Open does not throw on a wrong key or a missing
    // file.
    wrongKey.setKey(u"not the sound key"_s);
    wrongKey.Open();
    TSoundDatabase missing(fx->root() + u"mivo_uk.snd"_s);
    missing.Open();
    EXPECT_FALSE(missing.isOpen());
    for (TSoundDatabase* db : {&wrongKey, &missing}) {
        SCOPED_TRACE(db->fileName().toStdString());
        EXPECT_FALSE(db->HasSound(7));
        EXPECT_EQ(db->FindWordId(u"Apple"_s), 0);
        EXPECT_THROW(db->ExtractSoundToFile(output(u"never.mp3"_s), 7), StoreError);
        EXPECT_FALSE(QFile::exists(output(u"never.mp3"_s)));
    }
    // Opening a missing path does not create the file.
    EXPECT_FALSE(QFile::exists(fx->root() + u"mivo_uk.snd"_s)); // never created
}

} // namespace
