/*
 * Runs the mivo-cli binary as a child process and checks its speak and play commands end to end:
 * writing a WAV file, refusing a bad --voice, listing and using the offline voices, and playing a
 * clip placed in a fixture's sound store. Tests skip themselves when espeak-ng, lame, the flite
 * speech plugin or sound output is missing.
 */
#include "audioClips.h"
#include "audioTestEnvironment.h"
#include "fixtureBuilder.h"
#include "qStringPrinter.h"

#include "audio/voices.h"
#include "config/settings.h"
#include "store/soundDatabase.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextToSpeech>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// mivo-cli in the process's environment (which names the test's PulseAudio).
CliRun cli(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral(MIVO_CLI_PATH), arguments);
    // After 60 s the child is killed and reaped; a killed or crashed child then reports exit code
    // -1, so a test sees failure instead of an exit code that means nothing.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(SpeakCommand, WritesAWaveFile)
{
    if (!AudioClips::toolsPresent())
        GTEST_SKIP() << "espeak-ng is not installed";
    FixtureBuilder fx;
    const QString out = fx.root() + u"hello.wav"_s;
    // A text that looks like an option stays text.
    const CliRun run = cli(
        {u"--program-dir"_s, fx.programFolder(), u"speak"_s, u"--out"_s, out, u"-- hello there"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // More than 300 ms of sound shows the words were spoken, not an empty WAV written.
    EXPECT_GT(AudioClips::waveLengthMs(out), 300);

    // Voice 4 must be refused with a nonzero exit and an error that names the --voice option.
    const CliRun bad =
        cli({u"--program-dir"_s, fx.programFolder(), u"speak"_s, u"--voice"_s, u"4"_s, u"hello"_s});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(u"--voice"_s)) << bad.err.toStdString();
}

TEST(SpeakCommand, ListsAndSpeaksWithTheOfflineVoices)
{
    if (!QTextToSpeech::availableEngines().contains(u"flite"_s))
        GTEST_SKIP() << "the flite speech plugin is not installed";
    MIVO_REQUIRE_SOUND();
    FixtureBuilder fx;
    const CliRun list = cli({u"--program-dir"_s, fx.programFolder(), u"speak"_s, u"--list"_s});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    // One voice per output line; the first must hold the " - " separator.
    const QStringList names = list.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_TRUE(names.first().contains(u" - "_s));

    const CliRun spoken =
        cli({u"--program-dir"_s, fx.programFolder(), u"speak"_s, u"Good morning."_s});
    EXPECT_EQ(spoken.exitCode, 0) << spoken.out.toStdString() << spoken.err.toStdString();
}

// play WORD without --out plays the store's clip through the player and waits
// for its end.
TEST(PlayCommand, PlaysTheStoreClipAloud)
{
    if (!AudioClips::toolsPresent())
        GTEST_SKIP() << "espeak-ng or lame is not installed";
    MIVO_REQUIRE_SOUND();
    AudioClips clips;
    FixtureBuilder fx;
    fx.writeUserFiles();
    // The entry house carries nid 11, the key under which its clip goes into the snds table below.
    fx.addDictionary(
        {.name = u"AVA"_s, .entries = {{.title = u"house"_s, .nid = 11}}, .built_in = 1, .ord = 1});
    fx.addDictionary(
        {.name = u"Cá nhân"_s, .entries = {{.title = u"mivo"_s}}, .built_in = 1, .ord = 2});
    fx.writeMainStore();
    const QByteArray clip = clips.mp3(u"house"_s, {u"-b"_s, u"64"_s});
    {
        // The clip goes into the "us" sound file, keyed with the settings' sound key, where play
        // looks it up by nid.
        KeyedDatabaseWriter w(SoundFileName(u"us"_s), settings::SoundKey());
        w.exec(u"CREATE TABLE snds (nid INTEGER PRIMARY KEY, data BLOB)"_s);
        w.run(u"INSERT INTO snds (nid, data) VALUES (?, ?)"_s, {11, clip});
        w.commit();
    }
    const CliRun run = cli({u"--program-dir"_s, fx.programFolder(), u"play"_s, u"house"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The command reports the playing length in ms; it must lie within kSpeechFrameMs of the
    // source WAV, which is (576000 + 22049) / 22050 = 27 ms, one MPEG frame at this rate.
    static const QRegularExpression played(u"Đang phát âm thanh \\((\\d+) ms\\)"_s);
    const QRegularExpressionMatch m = played.match(run.out);
    ASSERT_TRUE(m.hasMatch()) << run.out.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), double(AudioClips::waveLengthMs(clips.wave(u"house"_s))),
                double(kSpeechFrameMs));
}

} // namespace
