/*
 * Checks HttpClient against a reference service process started once per suite. The service serves
 * a temporary folder holding a sound file of random bytes, plus /_test paths that answer with set
 * statuses, cut bodies, silence, request echoes or non-MP3 data. Blocking calls (GetText, Get,
 * DownloadToFile) and the background FileDownload are checked for the body, the request headers
 * sent, failure kind and status, timeouts while the event loop keeps running, and progress. A
 * failed or aborted download must leave the target as it was, with no temporary file beside it.
 */
#include "qStringPrinter.h"
#include "referenceServiceProcess.h"

#include "net/httpClient.h"
#include "net/vendorService.h"
#include "net/webSound.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// Yields an empty array when the file cannot be opened, so a missing target never equals non-empty
// content.
QByteArray readFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A failed assertion in this void helper leaves only the helper; the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed serves the same bytes on every run.
    QRandomGenerator generator(20191);
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

// A port nobody listens on: taken from a server that is closed again.
quint16 closedPort()
{
    // Port 0 lets the system choose a free port; once the server closes, connections to it are
    // refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

class HttpClientTest : public ::testing::Test
{
protected:
    // The sound file is written before the service starts, as the us sound store the service hands
    // out.
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<QTemporaryDir>();
        s_soundFile = randomBytes(3 * 1024 * 1024 + 123);
        writeFile(s_root->filePath(u"mivo_us.snd"_s), s_soundFile);
        s_service = std::make_unique<test::ReferenceServiceProcess>(s_root->path());
    }
    // The service stops before the folder it serves is removed.
    static void TearDownTestSuite()
    {
        s_service.reset();
        s_root.reset();
    }

    static QUrl url(const QString& pathAndQuery) { return s_service->url(pathAndQuery); }
    // Both of the vendor's bases point at the reference service.
    static VendorService vendor() { return VendorService(s_service->base(), s_service->base()); }

    static std::unique_ptr<QTemporaryDir> s_root;
    static std::unique_ptr<test::ReferenceServiceProcess> s_service;
    static QByteArray s_soundFile;
    // A per-test folder, so the folder listings below see only the files of the running test.
    QTemporaryDir m_dir;
};

std::unique_ptr<QTemporaryDir> HttpClientTest::s_root;
std::unique_ptr<test::ReferenceServiceProcess> HttpClientTest::s_service;
QByteArray HttpClientTest::s_soundFile;

TEST_F(HttpClientTest, GetTextDecodesThePageAndSendsTheProgramsIdentity)
{
    HttpClient http;
    const QString page = http.GetText(QUrl(vendor().voiceHelpUrl()));
    EXPECT_TRUE(page.contains(u"<h1>Hướng dẫn cài giọng đọc</h1>"_s)) << page.toStdString();

    // This path echoes the request head as its body, so the headers the client sent can be
    // checked.
    const QString head = http.GetText(url(u"/_test/headers"_s));
    EXPECT_TRUE(head.startsWith(u"GET /_test/headers HTTP/1.1\r\n"_s)) << head.toStdString();
    EXPECT_TRUE(head.contains(u"\r\nUser-Agent: "_s + QLatin1StringView(HttpClient::kUserAgent) +
                              u"\r\n"_s))
        << head.toStdString();
    EXPECT_FALSE(head.contains(u"Cookie"_s, Qt::CaseInsensitive));
}

TEST_F(HttpClientTest, FailuresAreReportedAsFailuresWithTheirKind)
{
    const QString refused = u"http://127.0.0.1:%1/"_s.arg(closedPort());
    const struct
    {
        QUrl address;
        HttpFailure failure;
        // Zero where no response arrived at all.
        int status;
    } cases[] = {
        {url(u"/_test/status/404"_s), HttpFailure::HttpStatus, 404},
        {url(u"/_test/status/500"_s), HttpFailure::HttpStatus, 500},
        {QUrl(vendor().soundStoreUrl(u"uk"_s)), HttpFailure::HttpStatus, 404},
        {url(u"/_test/truncated?size=200000"_s), HttpFailure::Incomplete, 200},
        {QUrl(refused), HttpFailure::Network, 0},
    };
    HttpClient http;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toString().toStdString());
        const HttpResult result = http.Get(c.address);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.status, c.status);
        EXPECT_FALSE(result.detail.isEmpty());
        // An error page still comes back as it was sent.
        if (c.failure == HttpFailure::HttpStatus) {
            EXPECT_TRUE(result.body.contains("<!DOCTYPE html>"));
        }
        // GetText throws instead of returning, and carries the same kind and its user message.
        try {
            http.GetText(c.address);
            ADD_FAILURE() << "GetText returned";
        } catch (const HttpError& e) {
            EXPECT_EQ(e.failure(), c.failure);
            EXPECT_EQ(e.userMessage(), HttpFailureMessage(c.failure));
        }
    }
}

TEST_F(HttpClientTest, SilentServerTimesOutWhileTheEventLoopKeepsRunning)
{
    // Short timeouts keep the silent-server case brief.
    HttpClient http(HttpTimeouts{.connectMs = 400, .idleMs = 400, .totalMs = 5000});
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(20);
    const HttpResult result = http.Get(url(u"/_test/silent"_s));
    EXPECT_EQ(result.failure, HttpFailure::Timeout);
    EXPECT_EQ(result.status, 0);
    // The blocking call ran the event loop: the timer fired meanwhile.
    EXPECT_GT(ticks, 0);
}

TEST_F(HttpClientTest, BackgroundDownloadReportsProgressAndPutsTheFileInPlace)
{
    const QString target = m_dir.filePath(u"mivo_us.snd"_s);
    HttpClient http;
    // The download runs in the background; the loop below ends on finished, or after 30 s as a
    // guard.
    FileDownload* download = http.StartDownload(QUrl(vendor().soundStoreUrl(u"us"_s)), target);
    QList<QPair<qint64, qint64>> steps;
    QObject::connect(download, &FileDownload::progress, [&steps](qint64 received, qint64 total) {
        steps.append({received, total});
    });
    QEventLoop loop;
    QObject::connect(download, &FileDownload::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();

    // Tells a real finish apart from the guard timer ending the loop.
    ASSERT_TRUE(download->isFinished());
    const HttpResult& result = download->result();
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(result.announced, s_soundFile.size());
    EXPECT_EQ(readFile(target), s_soundFile);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"mivo_us.snd"_s});

    // Loopback may hand over the whole body at once: one step or many.
    ASSERT_FALSE(steps.isEmpty());
    // Every step reports the full total, and the received count grows strictly from step to step.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].second, s_soundFile.size());
        if (i > 0) {
            EXPECT_GT(steps[i].first, steps[i - 1].first);
        }
    }
    EXPECT_EQ(steps.last().first, s_soundFile.size());
}

TEST_F(HttpClientTest, FailedDownloadLeavesTheEarlierFileAndNoTemporaryFile)
{
    const QString refused = u"http://127.0.0.1:%1/x"_s.arg(closedPort());
    // A check that makes the notmp3 body end as Rejected.
    const BodyCheck mp3 = LooksLikeMp3;
    const struct
    {
        QUrl address;
        BodyCheck check;
        HttpFailure failure;
    } cases[] = {
        {url(u"/_test/truncated?size=500000"_s), {}, HttpFailure::Incomplete},
        {url(u"/_test/status/404"_s), {}, HttpFailure::HttpStatus},
        {url(u"/_test/status/500"_s), {}, HttpFailure::HttpStatus},
        {url(u"/_test/notmp3"_s), mp3, HttpFailure::Rejected},
        {url(u"/_test/silent"_s), {}, HttpFailure::Timeout},
        {QUrl(refused), {}, HttpFailure::Network},
    };
    const QString target = m_dir.filePath(u"clip.mp3"_s);
    const QByteArray earlier = "the clip that was here before";
    HttpClient http(HttpTimeouts{.connectMs = 300, .idleMs = 300, .totalMs = 5000});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toString().toStdString());
        // The earlier content is rewritten before each case, so each case is checked against it
        // anew.
        writeFile(target, earlier);
        const HttpResult result = http.DownloadToFile(c.address, target, {}, c.check);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(readFile(target), earlier);
        // Hidden files are listed too, so a leftover dotted temporary file would show.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u"clip.mp3"_s});
    }

    // And a real clip passes the same check and replaces the file.
    const QUrl sound(WebSoundUrl(vendor(), u"en"_s, u"hello"_s));
    const HttpResult result = http.DownloadToFile(sound, target, {}, mp3);
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_TRUE(LooksLikeMp3(readFile(target)));
    EXPECT_GT(readFile(target).size(), 500);
}

TEST_F(HttpClientTest, AbortedDownloadEndsAtOnceWithoutAFile)
{
    const QString target = m_dir.filePath(u"never.mp3"_s);
    HttpClient http;
    FileDownload* download = http.StartDownload(url(u"/_test/silent"_s), target);
    std::optional<HttpFailure> seen;
    QObject::connect(download, &FileDownload::finished,
                     [&seen](const HttpResult& r) { seen = r.failure; });
    // Aborts after 100 ms, while the silent server has sent nothing.
    QTimer::singleShot(100, download, &FileDownload::abort);
    QEventLoop loop;
    QObject::connect(download, &FileDownload::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, HttpFailure::Aborted);
    // Neither the target nor any hidden file may exist after an abort.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
