#pragma once

#include <QString>

#include <functional>

namespace mivo {

class FileDownload;
class HttpClient;
class VendorService;

// How far a download is, as the preferences window shows it: percent of the
// announced size (truncated, at most 100; 0 while the size is unknown) and
// "received/totalMB" in whole megabytes of 1048576 bytes.
struct DownloadProgress
{
    int percent = 0;
    QString label;
};
DownloadProgress DescribeDownloadProgress(qint64 received, qint64 total);

struct SoundStoreDownloadResult
{
    bool ok = false;
    QString message; // Vietnamese: "Đã tải xong âm thanh!" or what went wrong
    QString detail;  // for the log; empty on success
};

// The offline sound store of an accent ("us"): the vendor's mivo_<accent>.snd
// into the program folder (SoundFileName). When a file of more than 0 bytes is
// already there, only the setting Accent is written and nullptr comes back.
// Otherwise an empty file is removed and the download starts: the store file
// appears only once the whole body has arrived (an earlier file is never
// half-replaced, no temporary file is left), and then SoundOffline is set.
// The callbacks run on the calling thread's event loop; onDone runs once. The
// caller opens the store afterwards (Stores::OpenSoundStore) and tells the
// player (TSoundPlayer::soundStoreChanged).
FileDownload* DownloadSoundStore(HttpClient& http, const VendorService& vendor,
                                 const QString& accent,
                                 std::function<void(const DownloadProgress&)> onProgress,
                                 std::function<void(const SoundStoreDownloadResult&)> onDone);

} // namespace mivo
