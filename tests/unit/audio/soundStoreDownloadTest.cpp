/*
 * Tests the sound store download: the progress percent and label made from byte counts, and
 * DownloadSoundStore fetching a vendor sound file from a reference service into the program
 * folder. The download cases run in order against one fixture: a first "uk" download, an accent
 * the service lacks, and "uk" again once its file is present, which must start no download.
 * Results come through the progress and done callbacks while the test pumps the event loop.
 */
#include "fixtureBuilder.h"
#include "qStringPrinter.h"
#include "referenceServiceProcess.h"

#include "audio/soundStoreDownload.h"
#include "config/settings.h"
#include "net/httpClient.h"
#include "net/vendorService.h"
#include "store/soundDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

TEST(SoundStoreDownload, ProgressText)
{
    // Labels are whole MB, truncated; e.g. kMB − 1 bytes of 3 MB give 33% and "0/3MB", while an
    // unknown total (-1) gives 0% and "0/0MB".
    constexpr qint64 kMB = 1048576;
    const struct
    {
        qint64 received;
        qint64 total;
        int percent;
        QString label;
    } cases[] = {
        {0, -1, 0, u"0/0MB"_s},
        {5 * kMB, 10 * kMB, 50, u"5/10MB"_s},
        {kMB - 1, 3 * kMB, 33, u"0/3MB"_s},
        {20, 10, 100, u"0/0MB"_s}, // more than announced: capped
        {3 * kMB, 3 * kMB, 100, u"3/3MB"_s},
    };
    for (const auto& c : cases) {
        const DownloadProgress p = DescribeDownloadProgress(c.received, c.total);
        EXPECT_EQ(p.percent, c.percent) << c.received << '/' << c.total;
        EXPECT_EQ(p.label, c.label);
    }
}

// The vendor's sound file from the reference service into the program folder.
TEST(SoundStoreDownload, ReplacesTheStoreOnlyWhenComplete)
{
    FixtureBuilder fx;
    const QString served = fx.root() + u"served/"_s;
    QDir().mkpath(served);
    {
        KeyedDatabaseWriter w(served + u"mivo_uk.snd"_s, settings::SoundKey());
        w.exec(u"CREATE TABLE snds (nid INTEGER PRIMARY KEY, data BLOB)"_s);
        // Large enough for several progress reports.
        w.run(u"INSERT INTO snds (nid, data) VALUES (?, ?)"_s, {5, QByteArray(3 * 1048576, 'm')});
        w.commit();
    }
    ReferenceServiceProcess service(served);
    // Both vendor URLs point at the same reference service.
    const VendorService vendor(service.base(), service.base());
    HttpClient http;

    const struct
    {
        QString accent;
        bool present; // a store file of that accent is there already
        bool ok;
    } cases[] = {
        {u"uk"_s, false, true},
        {u"xx"_s, false, false}, // the service has none: 404
        {u"uk"_s, true, true},   // already there: nothing downloaded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accent.toStdString());
        const QString store = SoundFileName(c.accent);
        if (!c.present)
            QFile::remove(store);
        // An empty file of an earlier attempt never counts as the store.
        if (!c.present)
            fx.writeRawFile(u"program/mivo_"_s + c.accent + u".snd"_s, {});
        QList<DownloadProgress> progress;
        std::optional<SoundStoreDownloadResult> done;
        const qsizetype before = service.requests().size();
        // The callbacks capture progress and done by reference, so they must not outlive this
        // iteration; the loop below waits until done is set.
        FileDownload* download = DownloadSoundStore(
            http, vendor, c.accent, [&](const DownloadProgress& p) { progress.append(p); },
            [&](const SoundStoreDownloadResult& r) { done = r; });
        if (c.present) {
            // With the file present the call returns no download, still sets the accent setting
            // and sends no request.
            EXPECT_EQ(download, nullptr);
            EXPECT_EQ(settings::Accent(), c.accent);
            EXPECT_EQ(service.requests().size(), before);
            continue;
        }
        ASSERT_NE(download, nullptr);
        // Up to 30 s of event processing for the download to end.
        const QDeadlineTimer deadline(30000);
        while (!done && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        ASSERT_TRUE(done.has_value());
        EXPECT_EQ(done->ok, c.ok) << done->detail.toStdString();
        // Nothing but the store itself is left in the program folder.
        const QStringList leftovers =
            QDir(fx.programFolder()).entryList({u"mivo_*"_s}, QDir::Files | QDir::Hidden);
        if (c.ok) {
            EXPECT_EQ(done->message, u"Đã tải xong âm thanh!"_s);
            EXPECT_TRUE(settings::SoundOffline());
            ASSERT_FALSE(progress.isEmpty());
            EXPECT_EQ(progress.last().percent, 100);
            EXPECT_EQ(progress.last().label, u"3/3MB"_s);
            // Opening the file and finding nid 5 shows the whole store arrived and can be read
            // with the sound key.
            TSoundDatabase db(store);
            db.Open();
            EXPECT_TRUE(db.HasSound(5));
            EXPECT_EQ(leftovers, QStringList{u"mivo_uk.snd"_s});
        } else {
            // A failed download gives the error message and leaves no store file of that accent.
            EXPECT_TRUE(done->message.startsWith(u"Có lỗi xảy ra trong quá trình Download"_s));
            EXPECT_FALSE(QFileInfo::exists(store));
            EXPECT_EQ(leftovers, QStringList{u"mivo_uk.snd"_s});
        }
    }
}

} // namespace
