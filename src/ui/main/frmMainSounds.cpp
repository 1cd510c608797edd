// The offline sound store: downloaded from the vendor's service with a
// progress window that can be cancelled; the window stays usable meanwhile.

#include "audio/soundStoreDownload.h"
#include "net/httpClient.h"
#include "net/vendorService.h"
#include "store/stores.h"
#include "ui/main/frmMain.h"

#include <QPointer>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace mivo {

// m_soundProgress is set only while a download is pending. A second click just brings its progress
// window forward instead of starting another download.
void TMainForm::mnuDownloadSoundsClick()
{
    if (m_soundProgress) {
        m_soundProgress->show();
        m_soundProgress->raise();
        return;
    }
    auto* http = new HttpClient(this);
    auto* progress = new QProgressDialog(u"Đang tải âm thanh..."_s, u"Dừng"_s, 0, 100);
    progress->setObjectName(u"SoundDownloadProgress"_s);
    progress->setWindowTitle(u"Mivo"_s);
    // With auto close and auto reset off, the dialog stays up at 100 until finish removes it. A
    // minimum duration of 0 shows it at once.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    m_soundProgress = progress;
    // finish is the single end path. It clears m_soundProgress first so the menu can start again,
    // deletes the dialog and client later rather than inside their own callbacks, and on success
    // reopens the store before soundStoreReplaced is emitted.
    auto finish = [this, http, progress](const SoundStoreDownloadResult& result) {
        m_soundProgress = nullptr;
        progress->deleteLater();
        http->deleteLater();
        if (result.ok) {
            m_stores.OpenSoundStore();
            emit soundStoreReplaced();
            ShowStatusOk(result.message);
        } else {
            ShowStatusWarning(result.message);
        }
    };
    FileDownload* download = DownloadSoundStore(
        *http, VendorService::FromSettings(), u"us"_s,
        [progress](const DownloadProgress& p) {
            progress->setValue(p.percent);
            progress->setLabelText(u"Đang tải âm thanh... "_s + p.label);
        },
        finish);
    // A null download means nothing needs fetching; finish runs at once with a success message.
    if (!download) {
        // Already there: nothing to fetch.
        finish({.ok = true,
                .message = u"Máy bạn đã có âm thanh dùng không cần mạng."_s,
                .detail = {}});
        return;
    }
    // The QPointer turns into null once the download object is destroyed, so a late cancel does
    // nothing.
    const QPointer<FileDownload> running(download);
    connect(progress, &QProgressDialog::canceled, this, [running] {
        if (running)
            running->abort();
    });
    progress->show();
}

} // namespace mivo
