/*
 * Runs the command-line program's play command as a child process against a fixture program folder
 * and the reference service. The clip for a word comes from the stored sound file first, then from
 * the web sound of the configured service, and otherwise from the voice reading written as WAV;
 * Vietnamese words get none and fail. Suite setup builds the folder and sound files once, SetUp
 * activates the fixture before each test, and each test sets ServiceUrl to choose what the service
 * offers. The last web test downloads the uk sound file through HttpClient and opens it as a sound
 * store.
 */
#include "fixtureBuilder.h"
#include "qStringPrinter.h"
#include "referenceServiceProcess.h"

#include "config/settings.h"
#include "net/httpClient.h"
#include "net/vendorService.h"
#include "net/webSound.h"
#include "store/soundDatabase.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Yields an empty array when the file cannot be opened, so a missing output never equals a clip.
QByteArray readFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A program folder with AVA (house, tree) and a sound file holding the clip of
// house only; the vendor's service is the reference service.
class PlayCommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fx = std::make_unique<FixtureBuilder>();
        // The service serves fx root + "served", which is only created further down.
        service = std::make_unique<ReferenceServiceProcess>(fx->root() + u"served"_s);
        fx->writeUserFiles();
        fx->addDictionary(
            {.name = u"AVA"_s,
             .entries = {{.title = u"house"_s, .nid = 11}, {.title = u"tree"_s, .nid = 12}},
             .built_in = 1,
             .ord = 1});
        fx->addDictionary(
            {.name = u"Cá nhân"_s, .entries = {{.title = u"mivo"_s}}, .built_in = 1, .ord = 2});
        fx->writeMainStore();
        // The local us sound file, keyed with settings::SoundKey, holds only nid 11 (house), so
        // tree must come from the service or the voice.
        KeyedDatabaseWriter w(SoundFileName(u"us"_s), settings::SoundKey());
        w.exec(u"CREATE TABLE snds (nid INTEGER PRIMARY KEY, data BLOB)"_s);
        w.run(u"INSERT INTO snds (nid, data) VALUES (?, ?)"_s, {11, houseClip()});
        w.commit();
        // The service's copy of a second accent's sound file.
        QDir().mkpath(fx->root() + u"served"_s);
        // Holds only nid 12 (tree), for the download test at the end.
        KeyedDatabaseWriter served(fx->root() + u"served/mivo_uk.snd"_s, settings::SoundKey());
        served.exec(u"CREATE TABLE snds (nid INTEGER PRIMARY KEY, data BLOB)"_s);
        served.run(u"INSERT INTO snds (nid, data) VALUES (?, ?)"_s, {12, treeClip()});
        served.commit();
    }
    static void TearDownTestSuite()
    {
        fx.reset();
        service.reset();
    }
    void SetUp() override { fx->activate(); }

    // 70000 bytes with no MP3 head; it is only compared byte for byte after extraction from the uk
    // store.
    static QByteArray treeClip() { return QByteArray(70000, '\x5a'); }
    // The explicit length of 30 keeps the byte after "\x03" and the text behind it; without it the
    // literal would stop at that zero byte, after 4 bytes.
    static QByteArray houseClip() { return QByteArray("ID3\x03\x00 the stored clip of house", 30); }

    struct Run
    {
        int exitCode = -1;
        QString err;
    };
    // Starts the program built at MIVO_CLI_PATH on the fixture's program folder and waits up to 60
    // s. Returns its exit code and standard error.
    static Run play(const QString& word, const QString& out)
    {
        QProcess cli;
        cli.start(QStringLiteral(MIVO_CLI_PATH),
                  {u"--program-dir"_s, fx->programFolder(), u"play"_s, word, u"--out"_s, out});
        cli.waitForFinished(60000);
        return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardError())};
    }

    static std::unique_ptr<ReferenceServiceProcess> service;
    static std::unique_ptr<FixtureBuilder> fx;
};

std::unique_ptr<ReferenceServiceProcess> PlayCommandTest::service;
std::unique_ptr<FixtureBuilder> PlayCommandTest::fx;

TEST_F(PlayCommandTest, StoreFirstThenTheWebSound)
{
    fx->writeSetting(u"Settings"_s, u"ServiceUrl"_s, service->base());
    const struct
    {
        QString word;
        int exitCode;
        bool fromWeb; // a request reached the service
    } cases[] = {
        {u"house"_s, 0, false},
        {u"tree"_s, 0, true},
        {u"nhà"_s, 1, false}, // Vietnamese: no English clip, nothing asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        const QString out = fx->root() + c.word + u".mp3"_s;
        // Only requests made by this run are compared.
        const qsizetype before = service->requests().size();
        const Run run = play(c.word, out);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QStringList requests = service->requests().mid(before);
        if (c.fromWeb) {
            ASSERT_EQ(requests.size(), 1);
            // The request ends with file= and the word's UTF-8 in base64, e.g. tree → dHJlZQ==.
            EXPECT_TRUE(requests.first().endsWith(u"&file="_s +
                                                  QString::fromLatin1(c.word.toUtf8().toBase64())));
            EXPECT_TRUE(LooksLikeMp3(readFile(out)));
        } else {
            EXPECT_TRUE(requests.isEmpty()) << requests.join(u' ').toStdString();
        }
        // House comes from the store byte for byte, not from the service.
        if (c.word == u"house"_s) {
            EXPECT_EQ(readFile(out), houseClip());
        }
        // A failed run writes no file and says why on standard error; a successful run prints
        // nothing there.
        if (c.exitCode != 0) {
            EXPECT_FALSE(QFile::exists(out));
            EXPECT_FALSE(run.err.isEmpty());
        } else {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
    }
}

TEST_F(PlayCommandTest, AnErrorPageNeverBecomesTheClip)
{
    // A service whose every answer is an HTML page sent as audio: said, and
    // the voice reads the word instead, as in the windows.
    fx->writeSetting(u"Settings"_s, u"ServiceUrl"_s, service->base() + u"/_test/notmp3"_s);
    const QString out = fx->root() + u"tree-bad.mp3"_s;
    const Run run = play(u"tree"_s, out);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"không dùng được"_s)) << run.err.toStdString();
    const QByteArray written = readFile(out);
    EXPECT_FALSE(written.contains("<html") || written.contains("<!DOCTYPE"));
    EXPECT_TRUE(written.startsWith("RIFF")) << written.left(16).toHex().toStdString();
}

// A word without any clip (no store entry, no service) is read by the voice
// into the file, as its help says; a Vietnamese word is not.
TEST_F(PlayCommandTest, WithoutAnyClipTheVoiceReadingIsWritten)
{
    // With no service set, nothing may reach the service.
    fx->writeSetting(u"Settings"_s, u"ServiceUrl"_s, QString());
    const qsizetype before = service->requests().size();
    const QString out = fx->root() + u"tree-voice.wav"_s;
    const Run run = play(u"tree"_s, out);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray written = readFile(out);
    // A WAV file: RIFF at byte 0, WAVE at byte 8.
    EXPECT_TRUE(written.startsWith("RIFF") && written.mid(8, 4) == "WAVE")
        << written.left(16).toHex().toStdString();
    EXPECT_GT(written.size(), 1000);
    EXPECT_EQ(service->requests().size(), before);

    const QString vietnamese = fx->root() + u"nha-voice.wav"_s;
    const Run nha = play(u"nhà"_s, vietnamese);
    EXPECT_EQ(nha.exitCode, 1);
    EXPECT_FALSE(QFile::exists(vietnamese));
}

TEST_F(PlayCommandTest, DownloadedSoundFileOpensAsASoundStore)
{
    HttpClient http;
    const VendorService vendor(service->base(), service->base());
    // Downloads into the path SoundFileName gives for uk, where the store below opens it.
    FileDownload* download =
        http.StartDownload(QUrl(vendor.soundStoreUrl(u"uk"_s)), SoundFileName(u"uk"_s));
    QEventLoop loop;
    QObject::connect(download, &FileDownload::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(download->isFinished());
    ASSERT_TRUE(download->result().ok()) << download->result().detail.toStdString();

    TSoundDatabase store(SoundFileName(u"uk"_s));
    store.Open();
    EXPECT_TRUE(store.HasSound(12));
    const QString clip = fx->root() + u"uk12.mp3"_s;
    // The extracted clip must equal the one stored on the service side.
    store.ExtractSoundToFile(clip, 12);
    EXPECT_EQ(readFile(clip), treeClip());
}

TEST(WebSound, RecognisesMp3Heads)
{
    const struct
    {
        QByteArray head;
        bool mp3;
    } cases[] = {
        {QByteArray("ID3\x04\x00", 5), true},
        {QByteArray("\xff\xfb\x90\x64", 4), true},  // MPEG 1 layer III
        {QByteArray("\xff\xf3\x48\xc4", 4), true},  // MPEG 2 layer III
        {QByteArray("\xff\xe9\x90\x64", 4), false}, // reserved version
        {QByteArray("<!DOCTYPE html>"), false},
        {QByteArray("\xff\xfb"), false},
        {QByteArray(), false},
    };
    // Two bytes are too short to pass, even with a valid start; an empty head never passes.
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeMp3(c.head), c.mp3) << c.head.toHex().toStdString();
}

} // namespace
