// The play icon of an entry page with the program's real player: a clip of
// the sound store plays into a PulseAudio null sink of this test, a word
// without a clip is read by the voice.

#include "audioClips.h"
#include "fixtureBuilder.h"
#include "keyedDatabaseWriter.h"
#include "mdictWriter.h"
#include "pulseAudioSession.h"
#include "recordingDialogs.h"

#include "audio/soundPlayer.h"
#include "audio/voices.h"
#include "config/settings.h"
#include "import/importDictionary.h"
#include "store/catalogue.h"
#include "store/dictPaths.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::waitUntil;

namespace {

class PlayIconTest : public ::testing::Test
{
protected:
    // Builds everything once for the suite. When PulseAudio or the clip tools are missing it
    // returns early and leaves clips null, which SetUp turns into a skip for every test.
    static void SetUpTestSuite()
    {
        pulse = std::make_unique<mivo::test::PulseAudioSession>();
        if (!pulse->running() || !mivo::test::AudioClips::toolsPresent())
            return;
        clips = std::make_unique<mivo::test::AudioClips>();
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles();
        // "house" (nid 11) and "tree" (nid 12) are the entries the play icon tests look up.
        fx->addDictionary(
            {.name = u"AVA"_s,
             .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s, .nid = 11},
                         {.title = u"tree"_s, .body = u"<p>cái cây</p>"_s, .nid = 12}},
             .tables =
                 mivo::test::KodauTable | mivo::test::IdiomsTable | mivo::test::WordFamiliesTable,
             .built_in = 1,
             .ord = 1});
        fx->addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 2});
        fx->writeMainStore();
        mivo::test::copyFolder(QStringLiteral(MIVO_THEME_DIR),
                               fx->programFolder() + u"themes/classic"_s);
        {
            // The sound store gets a clip only for nid 11, so "house" plays a recorded clip while
            // "tree" has none and must go to the voice; the inner block destroys the writer before
            // the stores are opened.
            mivo::test::KeyedDatabaseWriter w(SoundFileName(u"us"_s), settings::SoundKey());
            w.exec(u"CREATE TABLE snds (nid INTEGER PRIMARY KEY, data BLOB)"_s);
            w.run(u"INSERT INTO snds (nid, data) VALUES (?, ?)"_s,
                  {11, clips->mp3(u"house"_s, {u"-b"_s, u"64"_s})});
            w.commit();
        }
        // The import runs before the suite's Stores object is made, so the imported dictionary is
        // there when that object opens the stores.
        importMdict();
        stores = std::make_unique<Stores>();
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
        voices = std::make_unique<TVoices>();
        // The player takes the stores and the voices by reference, so both must outlive it;
        // TearDownTestSuite resets them in the matching order.
        player = std::make_unique<TSoundPlayer>(*stores, voices.get());
        form = std::make_unique<TMainForm>(*stores, dialogs);
        form->setPronunciation(player.get());
        form->show();
        // The form finishes its first show asynchronously; lookups before that would race it.
        ASSERT_TRUE(waitUntil([] { return !form->FirstShowPending; }));
    }
    static void TearDownTestSuite()
    {
        // Released in dependence order: form before player, player before voices and stores, and
        // the dictionary list is emptied before the fixture's files are removed.
        form.reset();
        player.reset();
        voices.reset();
        stores.reset();
        DictionaryList().clear();
        fx.reset();
        clips.reset();
        pulse.reset();
    }
    void SetUp() override
    {
        // pulse is checked before clips because clips is also null when PulseAudio is not running.
        if (!pulse->running())
            GTEST_SKIP() << pulse->failure().toStdString();
        if (!clips)
            GTEST_SKIP() << "espeak-ng or lame is not installed";
        // activate runs before every test, so each one starts from the fixture's files.
        fx->activate();
    }

    // An MDict dictionary with its .mdd: "zebra" shows a picture styled by
    // the dictionary's CSS and links a sound; its page also tries a script.
    static void importMdict()
    {
        const QString folder = fx->programFolder() + u"sources/"_s;
        QDir().mkpath(folder);
        {
            mivo::test::MdictWriter mdx(folder + u"Hình.mdx"_s, {});
            // The entry names its picture with a backslash and another letter case than the key
            // "\img\zebra.png" in the .mdd; the zebra test expects the picture to load anyway.
            mdx.add(u"zebra"_s, "<link rel=\"stylesheet\" type=\"text/css\" href=\"look.css\">"
                                "<p>ngựa vằn <img id=\"pic\" src=\"img\\Zebra.PNG\"></p>"
                                "<a id=\"snd\" href=\"sound://zebra.mp3\">nghe</a>"
                                "<script>window.dictionaryScriptRan = true;</script>\r\n"_ba);
            mdx.finish();
        }
        // A 3x2 red PNG, so the test can recognise it by its natural size.
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        mivo::test::MdictWriter mdd(folder + u"Hình.mdd"_s,
                                    {.kind = mivo::test::MdictWriter::Kind::Mdd});
        mdd.add(u"\\img\\zebra.png"_s, png);
        // The style sheet gives the picture a border colour the zebra test reads back.
        mdd.add(u"\\look.css"_s, "#pic { border: 2px solid rgb(1, 2, 3); }"_ba);
        mdd.add(u"\\zebra.mp3"_s, clips->mp3(u"zebra"_s, {u"-b"_s, u"64"_s}));
        mdd.finish();
        // A separate Stores object does the import and is closed afterwards; the dictionary list
        // is then emptied so the suite's own Stores builds it afresh.
        Stores importing;
        ASSERT_TRUE(dialogs.noticed(importing.OpenStores()).ok);
        ImportDictionary(importing.nodes(), ImportFormat::Mdict, u"Hình"_s, folder + u"Hình.mdx"_s);
        importing.CloseStores();
        DictionaryList().clear();
    }

    static bool lookUp(const QString& word)
    {
        TfrmWordDesc* desc = form->definitionWindow();
        // The spy exists before Return is pressed, so a documentComplete that comes quickly is not
        // missed.
        QSignalSpy complete(desc, &TfrmWordDesc::documentComplete);
        form->q()->setText(word);
        QTest::keyClick(form->q(), Qt::Key_Return);
        return waitUntil([&] { return !complete.isEmpty(); });
    }
    static QVariant pageValue(const QString& script)
    {
        return mivo::test::runScript(form->definitionWindow()->browser()->page(), script);
    }

    // Inline statics are shared by every test of the suite and live from SetUpTestSuite to
    // TearDownTestSuite.
    static inline std::unique_ptr<mivo::test::PulseAudioSession> pulse;
    static inline std::unique_ptr<mivo::test::AudioClips> clips;
    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    static inline mivo::test::RecordingDialogs dialogs;
    static inline std::unique_ptr<TVoices> voices;
    static inline std::unique_ptr<TSoundPlayer> player;
    static inline std::unique_ptr<TMainForm> form;
};

TEST_F(PlayIconTest, ClickingPlayOnHousePlaysTheStoreClipToItsEnd)
{
    ASSERT_TRUE(lookUp(u"house"_s));
    QSignalSpy playing(player.get(), &Pronunciation::playingChanged);
    QSignalSpy finished(player.get(), &Pronunciation::finished);
    // The script returns true after the click, so a false result means the element was not found
    // and the script failed.
    ASSERT_TRUE(pageValue(u"document.getElementById('p1').click(); true"_s).toBool());
    ASSERT_TRUE(waitUntil([&] { return !playing.isEmpty(); }));
    // The first playingChanged must report that playing started.
    EXPECT_TRUE(playing.first().first().toBool());
    EXPECT_GT(player->lastSoundLength(), 0) << "the clip's length is known";
    // While it plays the page offers "stop"; at its end "play" again.
    EXPECT_TRUE(waitUntil(
        [] { return pageValue(u"document.getElementById('p2').style.display"_s) == u"inline"_s; }));
    // The wait for finished proves the clip played to its end; the last playingChanged must then
    // report that playing stopped.
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_FALSE(playing.last().first().toBool());
    // With looping off, finished is emitted once more by hand; the page must then show the play
    // icon p1 again.
    settings::SetSoundLoop(false);
    emit player->finished();
    EXPECT_TRUE(waitUntil(
        [] { return pageValue(u"document.getElementById('p1').style.display"_s) == u"inline"_s; }));
}

TEST_F(PlayIconTest, AWordWithoutAClipIsReadByTheVoice)
{
    if (!voices->available())
        GTEST_SKIP() << TVoices::unavailableMessage().toStdString();
    ASSERT_TRUE(lookUp(u"tree"_s));
    QSignalSpy playing(player.get(), &Pronunciation::playingChanged);
    ASSERT_TRUE(pageValue(u"document.getElementById('p1').click(); true"_s).toBool());
    ASSERT_TRUE(waitUntil([&] { return !playing.isEmpty(); }));
    EXPECT_TRUE(playing.first().first().toBool());
    // A sound length of 0 shows no clip was used and the voice read the word.
    EXPECT_EQ(player->lastSoundLength(), 0) << "no clip: the voice";
    // The voice reads the word to its end.
    EXPECT_TRUE(waitUntil([&] { return playing.size() > 1; }));
    EXPECT_FALSE(playing.last().first().toBool());
}

TEST_F(PlayIconTest, AnMdictPageShowsItsPictureAndPlaysItsSound)
{
    ASSERT_TRUE(lookUp(u"zebra"_s));
    // The picture comes from the dictionary's resources, styled by its CSS.
    ASSERT_TRUE(waitUntil([] {
        return pageValue(u"(function(){ var p = document.getElementById('pic');"
                         u" return p && p.complete ? p.naturalWidth : -1; })()"_s)
                   .toInt() >= 0;
    }));
    EXPECT_EQ(pageValue(u"document.getElementById('pic').naturalWidth"_s).toInt(), 3);
    EXPECT_EQ(pageValue(u"document.getElementById('pic').naturalHeight"_s).toInt(), 2);
    // The picture is served from the dictionary's resources through the mivo-res scheme, not from
    // a file.
    EXPECT_TRUE(
        pageValue(u"document.getElementById('pic').src"_s).toString().startsWith(u"mivo-res:/"_s));
    EXPECT_EQ(pageValue(u"getComputedStyle(document.getElementById('pic')).borderTopColor"_s),
              u"rgb(1, 2, 3)"_s);
    // The dictionary's script never ran.
    EXPECT_EQ(pageValue(u"typeof window.dictionaryScriptRan"_s), u"undefined"_s);

    QSignalSpy playing(player.get(), &Pronunciation::playingChanged);
    QSignalSpy finished(player.get(), &Pronunciation::finished);
    ASSERT_TRUE(pageValue(u"document.getElementById('snd').click(); true"_s).toBool());
    ASSERT_TRUE(waitUntil([&] { return !playing.isEmpty(); }));
    EXPECT_TRUE(playing.first().first().toBool());
    EXPECT_GT(player->lastSoundLength(), 0) << "the dictionary's MP3, read frame by frame";
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
}

} // namespace
