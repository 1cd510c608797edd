/*
 * Exercises TSoundPlayer against a fixture store, a reference service process and real sound
 * output: clips from the sound store, web sounds downloaded into its cache, fallbacks when
 * downloads fail, playing without a speech engine, and its own private cache folder. The suite
 * builds the clips, the store file and the service once in SetUpTestSuite; each test then points
 * the settings at the service and opens the stores in SetUp. Recorder counts the player's starts,
 * ends and later outcomes from its signals, and waitUntil pumps the Qt event loop so those signals
 * arrive while a test waits.
 */
#include "audioClips.h"
#include "audioTestEnvironment.h"
#include "fixtureBuilder.h"
#include "qStringPrinter.h"
#include "recordingDialogs.h"
#include "referenceServiceProcess.h"

#include "audio/mp3Length.h"
#include "audio/soundPlayer.h"
#include "audio/voices.h"
#include "config/settings.h"
#include "store/stores.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

using Kind = PlayOutcome::Kind;

// Runs the event loop until done() holds or the bound runs out.
bool waitUntil(const std::function<bool()>& done, int boundMs)
{
    // Each pass handles events for up to 20 ms and sleeps 5 ms; done() is asked once more at the
    // end, so a result that lands just at the deadline still counts.
    const QDeadlineTimer deadline(boundMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

QByteArray readFile(const QString& path)
{
    QFile in(path);
    // A missing or unreadable file reads as empty, which never equals a real clip.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    // A failing ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// rwx for the owner, nothing for anyone else.
bool ownerOnly(const QString& folder)
{
    const QFile::Permissions p = QFileInfo(folder).permissions();
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // No group or other bit may be set and all three owner bits must be; e.g. 0700 passes, while
    // 0750 and 0600 fail.
    return (p & others) == 0 && (p & owner) == owner;
}

// What a player said through its signals.
struct Recorder
{
    explicit Recorder(Pronunciation& p)
    {
        // Only changes to playing count as starts; the player is the context object, so these
        // connections end with it.
        QObject::connect(&p, &Pronunciation::playingChanged, &p, [this](bool playing) {
            if (playing)
                ++starts;
        });
        QObject::connect(&p, &Pronunciation::finished, &p, [this] { ++ends; });
        // Later outcomes are kept in arrival order, so a case can read the first one after an
        // asynchronous download.
        QObject::connect(&p, &Pronunciation::laterOutcome, &p,
                         [this](const PlayOutcome& o) { later.append(o); });
    }
    int starts = 0;
    int ends = 0;
    QList<PlayOutcome> later;
};

// AVA with house (11, a good clip in the sound store), tree (12, no clip), cat
// (13, a clip cut in half); clips made with espeak-ng and lame; the vendor's
// service is the reference service.
class SoundPlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Without the tools every static stays null and SetUp skips each test.
        if (!AudioClips::toolsPresent())
            return;
        clips = std::make_unique<AudioClips>();
        fx = std::make_unique<FixtureBuilder>();
        service = std::make_unique<ReferenceServiceProcess>();
        fx->writeUserFiles();
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s, .nid = 11},
                                       {.title = u"tree"_s, .nid = 12},
                                       {.title = u"cat"_s, .nid = 13}},
                           .built_in = 1,
                           .ord = 1});
        fx->addDictionary(
            {.name = u"Cá nhân"_s, .entries = {{.title = u"mivo"_s}}, .built_in = 1, .ord = 2});
        fx->writeMainStore();
        // The 64 kbit/s clip (with a LAME tag) is stored whole under nid 11 and cut in half under
        // nid 13; tree (12) gets no clip.
        houseClip = clips->mp3(u"house"_s, {u"-b"_s, u"64"_s});
        houseMs = AudioClips::waveLengthMs(clips->wave(u"house"_s));
        KeyedDatabaseWriter w(SoundFileName(u"us"_s), settings::SoundKey());
        w.exec(u"CREATE TABLE snds (nid INTEGER PRIMARY KEY, data BLOB)"_s);
        w.run(u"INSERT INTO snds (nid, data) VALUES (?, ?)"_s, {11, houseClip});
        w.run(u"INSERT INTO snds (nid, data) VALUES (?, ?)"_s,
              {13, houseClip.left(houseClip.size() / 2)});
        w.commit();
    }
    static void TearDownTestSuite()
    {
        // Released in reverse order of creation.
        service.reset();
        fx.reset();
        clips.reset();
    }
    void SetUp() override
    {
        if (!clips)
            GTEST_SKIP() << "espeak-ng or lame is not installed";
        fx->activate();
        // Each test starts from the service's base URL; the fallback test changes it per case.
        fx->writeSetting(u"Settings"_s, u"ServiceUrl"_s, service->base());
        // Each test needs an open sound store holding the clips written above.
        ASSERT_TRUE(dialogs.noticed(stores.OpenStores(Stores::Attach::OnDemand)).ok);
        ASSERT_TRUE(stores.soundsAvailable());
    }

    QString cache() const { return fx->root() + u"cache"_s; }

    static std::unique_ptr<AudioClips> clips;
    static std::unique_ptr<FixtureBuilder> fx;
    static std::unique_ptr<ReferenceServiceProcess> service;
    static QByteArray houseClip;
    static qint64 houseMs;

    RecordingDialogs dialogs;
    Stores stores;
};

std::unique_ptr<AudioClips> SoundPlayerTest::clips;
std::unique_ptr<FixtureBuilder> SoundPlayerTest::fx;
std::unique_ptr<ReferenceServiceProcess> SoundPlayerTest::service;
QByteArray SoundPlayerTest::houseClip;
qint64 SoundPlayerTest::houseMs = 0;

TEST_F(SoundPlayerTest, StoreClipPlaysToItsEndAndIsNotReadTwice)
{
    MIVO_REQUIRE_SOUND();
    TVoices voices;
    TSoundPlayer player(stores, &voices, nullptr, cache());
    Recorder seen(player);
    // The cache folder the player makes under cache() must be owner-only.
    EXPECT_TRUE(ownerOnly(player.cacheFolder()));

    // Compared after both rounds: playing a store clip must never reach the service.
    const qsizetype requestsBefore = service->requests().size();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 2) {
            // The store is gone: the second play can only come from the cache.
            stores.sounds().Close();
            // The file is moved only after the store is closed; it is moved back at the end for
            // the other tests.
            ASSERT_TRUE(QFile::rename(SoundFileName(u"us"_s), fx->root() + u"away.snd"_s));
            // Without its file the program has no sound store.
            Stores without;
            ASSERT_TRUE(dialogs.noticed(without.OpenStores(Stores::Attach::OnDemand)).ok);
            EXPECT_FALSE(without.soundsAvailable());
        }
        const PlayOutcome outcome = player.playWord(u"house"_s);
        ASSERT_EQ(outcome.kind, Kind::Played) << outcome.message.toStdString();
        // Within one frame of the WAV length, as in the play command test.
        EXPECT_NEAR(double(outcome.lengthMs), double(houseMs), double(kSpeechFrameMs));
        EXPECT_EQ(player.lastSoundLength(), outcome.lengthMs);
        EXPECT_TRUE(waitUntil([&] { return seen.starts >= round; }, 10000));
        // The bound allows the clip's own length plus 10 s.
        EXPECT_TRUE(waitUntil([&] { return seen.ends >= round; }, outcome.lengthMs + 10000));
        EXPECT_FALSE(player.isPlaying());
        // After each play the store clip's file holds exactly the bytes written into the store.
        EXPECT_EQ(readFile(player.storeSoundFile(11)), houseClip);
    }
    ASSERT_TRUE(QFile::rename(fx->root() + u"away.snd"_s, SoundFileName(u"us"_s)));
    EXPECT_EQ(service->requests().size(), requestsBefore);
    // A store clip plays at once, so no later outcome is ever emitted.
    EXPECT_TRUE(seen.later.isEmpty());
}

TEST_F(SoundPlayerTest, WebSoundsAndTheirFallbacks)
{
    MIVO_REQUIRE_SOUND();
    TVoices voices;
    // Without an available voice a failed download is expected to end Failed rather than Spoken.
    const Kind spokenOrFailed = voices.available() ? Kind::Spoken : Kind::Failed;
    TSoundPlayer player(stores, &voices, nullptr, cache());
    Recorder seen(player);

    enum class Cache
    {
        Untouched,
        Empty,     // a zero-byte file is there already
        Truncated, // half a clip is there already
    };
    // The cases run in order on one player and cache: the second tree case finds the first one's
    // download and makes no request, the cut store clip of cat forces a download, a requests value
    // of -1 skips the request count, and nhà must give Nothing with no request.
    const struct
    {
        QString word;
        QString servicePath; // after the service's base
        Cache cache;
        Kind now;
        Kind later; // Nothing: no later outcome
        int requests;
    } cases[] = {
        {u"tree"_s, {}, Cache::Untouched, Kind::Downloading, Kind::Played, 1},
        {u"tree"_s, {}, Cache::Untouched, Kind::Played, Kind::Nothing, 0},    // cached
        {u"cat"_s, {}, Cache::Untouched, Kind::Downloading, Kind::Played, 1}, // cut store clip
        {u"bird"_s, {}, Cache::Empty, Kind::Downloading, Kind::Played, 1},
        {u"fish"_s, {}, Cache::Truncated, Kind::Downloading, Kind::Played, 1},
        {u"stone"_s, u"/_test/status/404"_s, Cache::Untouched, Kind::Downloading, spokenOrFailed,
         -1},
        {u"stone"_s, u"/_test/notmp3"_s, Cache::Untouched, Kind::Downloading, spokenOrFailed, -1},
        {u"nhà"_s, {}, Cache::Untouched, Kind::Nothing, Kind::Nothing, 0}, // Vietnamese
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.word + c.servicePath).toStdString());
        // The case's path is appended to the service's base URL for the failure cases.
        fx->writeSetting(u"Settings"_s, u"ServiceUrl"_s, service->base() + c.servicePath);
        const QString file = player.webSoundFile(c.word);
        // Seeded bad cache files, empty or half a clip, must not be played; those cases still
        // expect a download.
        if (c.cache == Cache::Empty)
            writeFile(file, {});
        if (c.cache == Cache::Truncated)
            writeFile(file, houseClip.left(houseClip.size() / 2));
        const qsizetype before = service->requests().size();
        seen.later.clear();
        seen.starts = seen.ends = 0;

        const PlayOutcome now = player.playWord(c.word);
        EXPECT_EQ(now.kind, c.now);
        if (c.later != Kind::Nothing) {
            ASSERT_TRUE(waitUntil([&] { return !seen.later.isEmpty(); }, 30000));
            const PlayOutcome later = seen.later.first();
            EXPECT_EQ(later.kind, c.later) << later.message.toStdString();
            if (later.kind == Kind::Played) {
                EXPECT_GT(later.lengthMs, 0);
                EXPECT_EQ(player.lastSoundLength(), later.lengthMs);
            }
            if (later.kind == Kind::Failed) {
                EXPECT_FALSE(later.message.isEmpty());
            }
        }
        // A case counts as played when either its immediate outcome or its first later outcome is
        // Played.
        const bool playing = now.kind == Kind::Played ||
                             (!seen.later.isEmpty() && seen.later.first().kind == Kind::Played);
        // The cache holds a whole clip exactly when one played.
        EXPECT_EQ(ReadMp3LengthOfFile(file).ok(), playing);
        // A failed case leaves no cache file, not even a seeded bad one.
        if (!playing) {
            EXPECT_FALSE(QFile::exists(file));
        }
        if (c.requests >= 0) {
            EXPECT_EQ(service->requests().size() - before, c.requests);
        }
        // Each clip or voice runs to its end: finished() follows every start.
        EXPECT_TRUE(waitUntil([&] { return !player.isPlaying(); }, 15000));
        EXPECT_EQ(seen.ends, seen.starts);
    }
    // The cut store clip was thrown away, not kept as if good.
    EXPECT_FALSE(QFile::exists(player.storeSoundFile(13)));
}

TEST_F(SoundPlayerTest, WithoutASpeechEngineClipsStillPlay)
{
    // A voices object built with only an unknown engine name has no voices at all.
    TVoices none(nullptr, {u"no-such-engine"_s});
    EXPECT_FALSE(none.available());
    EXPECT_FALSE(none.SpeakText(u"hello"_s, 1));
    EXPECT_TRUE(none.displayNames().isEmpty());
    TSoundPlayer player(stores, &none, nullptr, cache());

    // No store clip and no service: only a voice could say it.
    fx->writeSetting(u"Settings"_s, u"ServiceUrl"_s, QString());
    const PlayOutcome unsaid = player.playWord(u"zebra"_s);
    EXPECT_EQ(unsaid.kind, Kind::Failed);
    EXPECT_EQ(unsaid.message, TVoices::unavailableMessage());
    EXPECT_FALSE(unsaid.message.isEmpty());

    MIVO_REQUIRE_SOUND();
    Recorder seen(player);
    // house still plays from the store clip although no voice exists.
    const PlayOutcome played = player.playWord(u"house"_s);
    EXPECT_EQ(played.kind, Kind::Played);
    EXPECT_TRUE(waitUntil([&] { return seen.ends >= 1; }, played.lengthMs + 10000));
}

TEST(SoundPlayer, OwnCacheFolderIsPrivateAndGoesWithThePlayer)
{
    Stores stores; // nothing opened: no store, web sounds only
    QString folder;
    {
        // Given no cache folder, the player makes its own; it must be owner-only and is checked
        // below to be gone once the player is destroyed.
        TSoundPlayer player(stores, nullptr);
        folder = player.cacheFolder();
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_TRUE(ownerOnly(folder));
        // A word of blanks gives Nothing.
        EXPECT_EQ(player.playWord(u"   "_s).kind, Kind::Nothing);
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
