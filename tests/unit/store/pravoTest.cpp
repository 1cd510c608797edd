/*
 * Tests how the dictionary works with the Pravo drill program. It covers where Pravo's app folder,
 * data folder and current lesson file are resolved from XDG_DATA_HOME, App.ini and Pravo.ini. It
 * covers how AddToDrill writes a word into the keyed lesson: the node, its day row in wods, the
 * counters in Pravo.ini and removal of stale clips. It also covers how Stores answers
 * InPravoLesson and makes the folder at start-up. The fixture points XDG_DATA_HOME into its own
 * root and writes a default lesson holding house (id 5) and cat (id 3). lessonValue reads results
 * back through its own keyed connection.
 */
#include "fixtureBuilder.h"
#include "lessonFixture.h"
#include "qStringPrinter.h"
#include "recordingDialogs.h"

#include "config/iniFile.h"
#include "config/settings.h"
#include "store/catalogue.h"
#include "store/derivedKeyCache.h"
#include "store/drillLesson.h"
#include "store/mivoDatabase.h"
#include "store/pravoDatabase.h"
#include "store/pravoSettings.h"
#include "store/soundDatabase.h"
#include "store/stores.h"
#include "text/dateText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Hashes the whole file with SHA-256 so a test can prove a lesson is byte-for-byte unchanged. A
// file that cannot be opened gives an empty array.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

// A program folder with the default lesson (house n., cat n.) and the user's
// data folder under the test's own XDG_DATA_HOME. The drill program is not
// installed unless a test puts the stand-in there.
class PravoTest : public ::testing::Test
{
protected:
    // Saves the caller's value so TearDown can put it back. The lesson ids 5 and 3 are not
    // consecutive, so the next id (6) differs from the row count plus one (3).
    void SetUp() override
    {
        m_oldXdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (fx.root() + u"xdg"_s).toUtf8());
        writeLesson(DefaultLessonFile(), {{.id = 5, .title = u"house"_s, .pos = u"n."_s},
                                          {.id = 3, .title = u"cat"_s, .pos = u"n."_s}});
    }
    // Restores the saved variable so later tests in the same process see it again.
    void TearDown() override { qputenv("XDG_DATA_HOME", m_oldXdg); }

    // Column 0 of the first row of sql on a lesson file, read as the program keys it.
    static QString lessonValue(const QString& sql, const QStringList& args = {},
                               const QString& file = DefaultLessonFile())
    {
        // Uses a fresh connection keyed with settings::SoundKey, separate from any the code under
        // test keeps. It returns column 0 of the first row as text, so COUNT(*) comes back as e.g.
        // "2".
        TMivoDatabase db;
        db.setFileName(file);
        db.setKey(settings::SoundKey());
        db.Open();
        return db.QueryValue(sql, args);
    }

    static void writeAppIni(const QString& dataDir)
    {
        // The app folder is made first because App.ini lives inside it. App/DataDir is the key
        // that PravoDataDir is checked against.
        QDir().mkpath(PravoAppFolder());
        IniFile(PravoAppFolder() + u"App.ini"_s).writeString(u"App"_s, u"DataDir"_s, dataDir);
    }

    FixtureBuilder fx;
    QByteArray m_oldXdg;
};

TEST_F(PravoTest, TheAppFolderFollowsXdgDataHome)
{
    // std::nullopt means the variable is unset. Both unset and a relative path fall back to
    // ~/.local/share, as the XDG base-directory rules ignore relative values.
    const struct
    {
        std::optional<QString> xdg;
        QString folder;
    } cases[] = {
        {fx.root() + u"xdg"_s, fx.root() + u"xdg/Pravo/"_s},
        {fx.root() + u"other/"_s, fx.root() + u"other/Pravo/"_s},
        {std::nullopt, QDir::homePath() + u"/.local/share/Pravo/"_s},
        {u"relative/data"_s, QDir::homePath() + u"/.local/share/Pravo/"_s}, // ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or(u"(unset)"_s).toStdString());
        if (c.xdg)
            qputenv("XDG_DATA_HOME", c.xdg->toUtf8());
        else
            qunsetenv("XDG_DATA_HOME");
        EXPECT_EQ(PravoAppFolder(), c.folder);
    }

    // Back to the fixture's own data home, whose Pravo folder does not exist yet, so
    // CreatePravoAppFolder has to make it.
    qputenv("XDG_DATA_HOME", (fx.root() + u"xdg"_s).toUtf8());
    ASSERT_FALSE(QFileInfo::exists(PravoAppFolder()));
    EXPECT_TRUE(CreatePravoAppFolder());
    EXPECT_TRUE(QFileInfo(PravoAppFolder()).isDir());

    // A file where the folder should be: the caller gets the message to show.
    fx.writeRawFile(u"blocked"_s, "not a folder");
    // A plain file named blocked stands where the data home should be, so no folder can be made
    // beneath it. PravoAppFolderError then holds the whole path the user is shown.
    qputenv("XDG_DATA_HOME", (fx.root() + u"blocked"_s).toUtf8());
    EXPECT_FALSE(CreatePravoAppFolder());
    EXPECT_EQ(PravoAppFolderError(),
              u"Rất tiếc! Vui lòng kiểm tra quyền người dùng. Pravo không thể tạo thư mục : "_s +
                  fx.root() + u"blocked/Pravo/"_s);
}

TEST_F(PravoTest, DataFolderAndLessonFileFollowTheSettings)
{
    const QString app = PravoAppFolder();
    const QString sync = fx.root() + u"sync"_s;
    writeLesson(sync + u"/Pravo/Mine.dat"_s, {});
    // Mine.dat exists in both candidate data folders, so Lesson=Mine resolves under whichever data
    // folder is in force.
    writeLesson(app + u"Mine.dat"_s, {});
    // The table shows the rules. A lesson name maps to <dataDir><name>.dat only when that file
    // exists and the name has no path parts; otherwise the default file is used. sync gets /Pravo/
    // added while sync/pravo/ is kept as given. Relative and empty DataDir fall back to the app
    // folder.
    const struct
    {
        std::optional<QString> dataDir; // App.ini; none: no App.ini
        std::optional<QString> lesson;  // Pravo.ini in the data folder; none: unset
        QString expectedDataDir;
        QString expectedLessonFile;
    } cases[] = {
        {std::nullopt, std::nullopt, app, DefaultLessonFile()},
        {std::nullopt, u"Mine"_s, app, app + u"Mine.dat"_s},
        {std::nullopt, u"Gone"_s, app, DefaultLessonFile()},    // no such file
        {std::nullopt, u"../Mine"_s, app, DefaultLessonFile()}, // not a name
        {std::nullopt, kDefaultLesson, app, DefaultLessonFile()},
        {sync, u"Mine"_s, sync + u"/Pravo/"_s, sync + u"/Pravo/Mine.dat"_s},
        {sync + u"/pravo/"_s, std::nullopt, sync + u"/pravo/"_s, DefaultLessonFile()},
        {u"relative"_s, std::nullopt, app, DefaultLessonFile()},
        {QString(), std::nullopt, app, DefaultLessonFile()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QString(c.dataDir.value_or(u"(none)"_s) + u" / "_s + c.lesson.value_or(u"(none)"_s))
                .toStdString());
        // App.ini is removed each round so a case without dataDir really has none. Pravo.ini is
        // removed only after its path is read, because that path depends on the data folder just
        // set.
        QFile::remove(app + u"App.ini"_s);
        if (c.dataDir)
            writeAppIni(*c.dataDir);
        EXPECT_EQ(PravoDataDir(), c.expectedDataDir);
        EXPECT_EQ(PravoSettingsFile(), c.expectedDataDir + u"Pravo.ini"_s);
        QFile::remove(PravoSettingsFile());
        if (c.lesson) {
            ASSERT_TRUE(WritePravoSetting(u"Lesson"_s, *c.lesson));
        }
        // CurrentLesson reports the stored name even when the file falls back. For "Gone", the
        // lesson reads "Gone" while CurrentLessonFile is the default one.
        EXPECT_EQ(CurrentLesson(), c.lesson.value_or(kDefaultLesson));
        EXPECT_EQ(CurrentLessonFile(), c.expectedLessonFile);
    }
    // The default lesson lives in the program folder's dat/ subfolder, never in the data folder.
    EXPECT_EQ(DefaultLessonFile(), fx.programFolder() + u"dat/"_s + kDefaultLesson + u".dat"_s);
}

// New words get the next id, their fields as given (quotes and apostrophes
// kept), today's date, a loved time and a day row; Pravo.ini gets the counts.
TEST_F(PravoTest, AddedWordsKeepTheirFieldsAndUpdateTheCounters)
{
    // The first case puts spaces around the title, puts both quote kinds in every field and asks
    // for drilling right away. The second has only a title with an apostrophe and a meaning.
    const struct
    {
        TPravoNodeRec record;
        bool rightAway;
    } cases[] = {
        {{.title = u"  it's \"new\"  "_s,
          .meaning = u"cái 'mới' \"lắm\""_s,
          .phonetic = u"nju:"_s,
          .pos = u"n."_s,
          .example = u"it's new mới"_s},
         true},
        {{.title = u"O'Neil"_s, .meaning = u"tên"_s}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.title.toStdString());
        // The expected id is MAX(id)+1 read before the add. From the fixture's 5 and 3, the first
        // case gets 6 and the second 7.
        const qint64 maxBefore = lessonValue(u"SELECT MAX(id) FROM nodes"_s).toLongLong();
        const DrillAddResult r = AddToDrill(c.record, c.rightAway);
        ASSERT_EQ(r.outcome, DrillAddResult::Outcome::Added) << r.message.toStdString();
        EXPECT_EQ(r.id, maxBefore + 1);
        const QString id = QString::number(r.id);
        // Only the title is trimmed on write; every other field must come back exactly as given.
        const QString title = c.record.title.trimmed();
        const auto field = [&](const QString& column) {
            return lessonValue(u"SELECT "_s + column + u" FROM nodes WHERE id = ?1"_s, {id});
        };
        EXPECT_EQ(field(u"title"_s), title);
        EXPECT_EQ(field(u"meaning"_s), c.record.meaning);
        EXPECT_EQ(field(u"phonetic"_s), c.record.phonetic);
        EXPECT_EQ(field(u"pos"_s), c.record.pos);
        EXPECT_EQ(field(u"example"_s), c.record.example);
        EXPECT_EQ(field(u"ord"_s), id);
        // SQLite's || yields NULL if any operand is NULL, so this one value also proves none of
        // the four is NULL: level 0, unit empty text, loop_ 2, remote -1.
        EXPECT_EQ(field(u"level || '|' || unit || '|' || loop_ || '|' || remote"_s), u"0||2|-1"_s);
        EXPECT_EQ(field(u"created_date"_s), TodayText());
        // loved_on carries a time after the date, so only its date prefix is compared.
        EXPECT_TRUE(field(u"loved_on"_s).startsWith(TodayText()));
        EXPECT_EQ(lessonValue(u"SELECT COUNT(*) FROM wods WHERE wid = ?1 AND date = ?2"_s,
                              {id, TodayText()}),
                  u"1"_s);

        // The counters must equal the lesson's real counts after each add, which a stale or
        // doubled count would fail.
        EXPECT_EQ(ReadPravoSetting(u"TotalWords"_s, QString()),
                  lessonValue(u"SELECT COUNT(*) FROM nodes"_s));
        EXPECT_EQ(ReadPravoSetting(u"Loved"_s, QString()),
                  lessonValue(u"SELECT COUNT(*) FROM nodes WHERE loved_on IS NOT NULL"_s));

        EXPECT_TRUE(r.message.startsWith(u"Đã thêm từ vào Pravo: "_s + title))
            << r.message.toStdString();
        // The sentence about calling Pravo appears only when rightAway was passed. The meaning
        // line is framed by "\n\r" pairs.
        EXPECT_EQ(r.message.contains(u" - Mivo sẽ gọi Pravo để học từ này!"_s), c.rightAway);
        EXPECT_TRUE(r.message.contains(u"\n\rNghĩa: "_s + c.record.meaning + u"\n\r"_s));
    }
}

// Same title, part of speech, level 0 and no unit: the word's id and a tip;
// the lesson and Pravo.ini stay as they were.
TEST_F(PravoTest, AWordAlreadyInTheLessonIsNotWrittenAgain)
{
    // An empty message means the text is not checked. "house!" is normalised to house and matches
    // id 5. The same title with pos v. counts as a new word. A blank title gives NotAdded with id
    // 0.
    const struct
    {
        QString title;
        QString pos;
        DrillAddResult::Outcome outcome;
        QString message;
    } cases[] = {
        {u"house"_s, u"n."_s, DrillAddResult::Outcome::Existing,
         u"Từ này đã được đưa vào Pravo: house (n.)\n\rNếu muốn thay đổi, bạn hãy mở Danh sách "
         u"từ và nhấp đôi vào từ cần thay đổi để sửa!"_s},
        {u"house!"_s, u"n."_s, DrillAddResult::Outcome::Existing, QString()}, // normalised
        {u"house"_s, u"v."_s, DrillAddResult::Outcome::Added, QString()},
        {u"   "_s, u"n."_s, DrillAddResult::Outcome::NotAdded, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.title + u' ' + c.pos).toStdString());
        const QByteArray before = fileHash(DefaultLessonFile());
        const qint64 maxBefore = lessonValue(u"SELECT MAX(id) FROM nodes"_s).toLongLong();
        // Pravo.ini is removed first, so its reappearance below shows the counters were saved.
        // Together with the hash, this reveals whether anything was written.
        QFile::remove(PravoSettingsFile());
        const DrillAddResult r = AddToDrill({.title = c.title, .pos = c.pos}, true);
        EXPECT_EQ(r.outcome, c.outcome);
        const bool added = c.outcome == DrillAddResult::Outcome::Added;
        // Every outcome but Added must leave the lesson byte-identical, and only Added writes
        // Pravo.ini.
        EXPECT_EQ(fileHash(DefaultLessonFile()) == before, !added);
        EXPECT_EQ(QFileInfo::exists(PravoSettingsFile()), added);
        // Added gets the next id, Existing gets the matching row's id 5, and anything else gets 0.
        const qint64 id = added                                            ? maxBefore + 1
                          : c.outcome == DrillAddResult::Outcome::Existing ? 5
                                                                           : 0;
        EXPECT_EQ(r.id, id);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(r.message, c.message);
        }
    }
}

TEST_F(PravoTest, AWordIsListedOncePerDay)
{
    TPravoDatabase lesson(DefaultLessonFile());
    lesson.Open();
    // The repeated 5 still returns true but adds no row, so an existing (wid, date) pair counts as
    // success.
    for (const qint64 id : {5, 3, 5})
        EXPECT_TRUE(lesson.AddDayWord(id));
    EXPECT_EQ(lessonValue(u"SELECT COUNT(*) FROM wods WHERE date = ?1"_s, {TodayText()}), u"2"_s);
    // Sorting before group_concat makes the result independent of insert order.
    EXPECT_EQ(lessonValue(u"SELECT group_concat(wid) FROM (SELECT wid FROM wods ORDER BY wid)"_s),
              u"3,5"_s);
}

// A lesson that cannot take the whole word keeps none of it; a missing lesson
// is not created.
TEST_F(PravoTest, AFailedAddKeepsNothing)
{
    const struct
    {
        bool lessonExists; // else: a lesson without the day list
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lessonExists);
        QFile::remove(DefaultLessonFile());
        if (c.lessonExists)
            writeLesson(DefaultLessonFile(), {{.id = 1, .title = u"dog"_s}},
                        LessonTables::WithoutWods);
        const DrillAddResult r = AddToDrill({.title = u"bird"_s, .meaning = u"chim"_s}, false);
        EXPECT_EQ(r.outcome, DrillAddResult::Outcome::Failed);
        EXPECT_EQ(r.id, 0);
        EXPECT_EQ(r.message, u"Rất tiếc. Có lỗi xảy ra khi thêm từ mới!"_s);
        EXPECT_EQ(QFileInfo::exists(DefaultLessonFile()), c.lessonExists);
        if (c.lessonExists) {
            // Only dog remains, so the node written before the day row failed was not kept.
            EXPECT_EQ(lessonValue(u"SELECT group_concat(title) FROM nodes"_s), u"dog"_s);
        }
    }
}

// A new id may be one a deleted word had: its old clips go.
TEST_F(PravoTest, TheOldClipsOfANewIdAreRemoved)
{
    const QString sounds = LessonSoundFileName(u"us"_s);
    // The sound file name is the default lesson's name plus "_us.snd" in dat/.
    EXPECT_EQ(sounds, fx.programFolder() + u"dat/"_s + kDefaultLesson + u"_us.snd"_s);
    {
        KeyedDatabaseWriter w(sounds, settings::SoundKey());
        w.exec(u"CREATE TABLE snds (nid INTEGER PRIMARY KEY, data BLOB);"_s);
        // nid 6 matches no node in the lesson but equals the id the next add will take.
        for (const int nid : {5, 6})
            w.run(u"INSERT INTO snds (nid, data) VALUES (?, ?)"_s, {nid, QByteArray("mp3")});
        w.commit();
    }
    const DrillAddResult r = AddToDrill({.title = u"mouse"_s}, false);
    ASSERT_EQ(r.outcome, DrillAddResult::Outcome::Added);
    // The new word takes 6 (MAX 5 + 1), so clip 6 must go while clip 5, belonging to house, stays.
    ASSERT_EQ(r.id, 6);
    TSoundDatabase store(sounds);
    store.Open();
    EXPECT_FALSE(store.HasSound(6));
    EXPECT_TRUE(store.HasSound(5));
}

// The pages ask for every word: one kept connection, keyed without deriving
// the key again, and reopened only when the current lesson changes.
TEST_F(PravoTest, InPravoLessonAsksTheCurrentLesson)
{
    Stores stores;
    const QStringList words{u"house"_s, u"house!"_s, u"cat"_s, u"horse"_s, QString()};
    // Before the drill program is installed, every word answers false, even ones the lesson holds.
    for (const QString& w : words)
        EXPECT_FALSE(stores.InPravoLesson(w)) << w.toStdString(); // no drill program

    writeStandInPravo(fx.programFolder());
    ASSERT_TRUE(PravoInstalled());
    const auto inLesson = [&] {
        QStringList found;
        for (const QString& w : words) {
            if (stores.InPravoLesson(w))
                found.append(w);
        }
        return found;
    };
    // "house!" is found through the same normalisation AddToDrill uses. horse is not in the lesson
    // yet, and the empty string never matches.
    EXPECT_EQ(inLesson(), (QStringList{u"house"_s, u"house!"_s, u"cat"_s}));
    // A counter of key derivations that stays unchanged across the add and the second round of
    // queries, so the kept connection sees the new row without deriving the key again.
    const int derivations = DerivedKeyCache::instance().derivations();
    ASSERT_EQ(AddToDrill({.title = u"horse"_s}, false).outcome, DrillAddResult::Outcome::Added);
    EXPECT_EQ(inLesson(), (QStringList{u"house"_s, u"house!"_s, u"cat"_s, u"horse"_s}));
    EXPECT_EQ(DerivedKeyCache::instance().derivations(), derivations);
    // A separate TPravoDatabase on the same file also gets its key from the cache.
    TPravoDatabase again(DefaultLessonFile());
    again.Open();
    EXPECT_TRUE(again.openedWithCachedKey());

    writeLesson(PravoAppFolder() + u"Mine.dat"_s, {{.id = 1, .title = u"cat"_s}});
    ASSERT_TRUE(WritePravoSetting(u"Lesson"_s, u"Mine"_s));
    // Switching the Lesson setting to Mine, which holds only cat, must change the answers on the
    // very next call.
    EXPECT_EQ(inLesson(), QStringList{u"cat"_s});
}

// With the drill program installed, start-up makes its folder; when it
// cannot, the user is told once and the dictionary opens all the same.
TEST_F(PravoTest, StartUpMakesTheDrillFolderOrSaysWhyNot)
{
    // Two dictionaries and a main store give OpenStores something to open; the installed drill
    // program makes start-up try to create its folder.
    fx.addDictionary({.name = u"AVA"_s, .entries = {{.title = u"cat"_s}}, .ord = 1});
    fx.addDictionary({.name = u"Cá nhân"_s, .ord = 2});
    fx.writeUserFiles();
    fx.writeMainStore();
    writeStandInPravo(fx.programFolder());
    fx.writeRawFile(u"blocked"_s, "not a folder");
    const struct
    {
        QString xdg;
        bool folderMade;
    } cases[] = {{fx.root() + u"xdg"_s, true}, {fx.root() + u"blocked"_s, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.toStdString());
        qputenv("XDG_DATA_HOME", c.xdg.toUtf8());
        RecordingDialogs dialogs;
        Stores stores;
        // OpenStores succeeds in both cases; the only dialog message on failure is
        // PravoAppFolderError's text.
        EXPECT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
        EXPECT_EQ(QFileInfo(PravoAppFolder()).isDir(), c.folderMade);
        QStringList errors;
        for (const RecordingDialogs::Message& m : dialogs.messages)
            errors.append(m.text);
        EXPECT_EQ(errors, c.folderMade ? QStringList() : QStringList{PravoAppFolderError()});
        // The default lesson lives in the program folder, so lookups still work when the data
        // folder could not be made.
        EXPECT_TRUE(stores.InPravoLesson(u"cat"_s));
        stores.CloseStores();
        // Closing the stores and clearing the global DictionaryList lets the next case open from
        // scratch.
        DictionaryList().clear();
    }
}

} // namespace
