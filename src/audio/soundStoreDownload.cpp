/*
 * Fetches the offline sound store for an accent and turns its progress into a percentage and a
 * megabyte label. When a non-empty store file already exists, DownloadSoundStore only saves the
 * accent and returns null, calling neither callback. Otherwise it starts a download to the store's
 * path and ties both callbacks to the download object, whose finished signal decides success and
 * sets the offline-sound setting.
 */
#include "audio/soundStoreDownload.h"

#include "config/settings.h"
#include "net/httpClient.h"
#include "net/vendorService.h"
#include "store/soundDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace mivo {

DownloadProgress DescribeDownloadProgress(qint64 received, qint64 total)
{
    constexpr qint64 kMegabyte = 1048576;
    DownloadProgress p;
    // For 5242880 of 10485760 bytes this gives percent 50 and label "5/10MB"; megabytes are
    // truncated, more than the total caps at 100, and an unknown total of 0 or less leaves percent
    // unset and shows "/0MB".
    const qint64 shownTotal = std::max<qint64>(total, 0);
    if (total > 0)
        p.percent = int(std::min<qint64>(received * 100 / total, 100));
    p.label = QString::number(received / kMegabyte) + u'/' +
              QString::number(shownTotal / kMegabyte) + u"MB"_s;
    return p;
}

FileDownload* DownloadSoundStore(HttpClient& http, const VendorService& vendor,
                                 const QString& accent,
                                 std::function<void(const DownloadProgress&)> onProgress,
                                 std::function<void(const SoundStoreDownloadResult&)> onDone)
{
    const QString store = SoundFileName(accent);
    const QFileInfo info(store);
    if (info.isFile() && info.size() > 0) {
        settings::SetAccent(accent);
        return nullptr;
    }
    // An empty or non-file entry at the store's path is removed before the download.
    if (info.exists())
        QFile::remove(store);

    FileDownload* download = http.StartDownload(QUrl(vendor.soundStoreUrl(accent)), store);
    if (onProgress) {
        // The download is the context object, so both connections end when it is deleted.
        QObject::connect(download, &FileDownload::progress, download,
                         [onProgress](qint64 received, qint64 total) {
                             onProgress(DescribeDownloadProgress(received, total));
                         });
    }
    QObject::connect(download, &FileDownload::finished, download,
                     [onDone = std::move(onDone), store](const HttpResult& result) {
                         SoundStoreDownloadResult done;
                         // Success needs both a good transfer and a non-empty store file.
                         done.ok = result.ok() && QFileInfo(store).size() > 0;
                         if (done.ok) {
                             done.message = u"Đã tải xong âm thanh!"_s;
                             // A failure to save the offline setting still counts as success; its
                             // message goes into detail.
                             try {
                                 settings::SetSoundOffline(true);
                             } catch (const MivoError& e) {
                                 done.detail = e.message();
                             }
                         } else {
                             done.message =
                                 u"Có lỗi xảy ra trong quá trình Download âm thanh. Xin vui lòng "
                                 u"thử lại sau vài phút nữa!\n\rBấm F1 để được trợ giúp."_s;
                             done.detail = result.detail;
                         }
                         if (onDone)
                             onDone(done);
                     });
    return download;
}

} // namespace mivo
