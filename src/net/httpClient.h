#pragma once

#include "config/mivoError.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace mivo {

// How long a request may keep the program waiting. A dead host, a host that
// accepts and never answers and a body that stalls all end in a Timeout
// failure instead of a hang.
struct HttpTimeouts
{
    int connectMs = 15000; // request started -> response headers in
    int idleMs = 30000;    // longest silence while the body arrives
    int totalMs = 60000;   // blocking forms only: the whole exchange; 0 = no limit
};

enum class HttpFailure
{
    None,
    Network,    // no connection, refused, reset, TLS, bad address
    Timeout,    // one of HttpTimeouts ran out
    HttpStatus, // the server answered with a status outside 2xx
    Incomplete, // the body ended before its announced length
    Rejected,   // the body arrived but the caller's check refused it
    File,       // the target file could not be written or put in place
    Aborted,    // cancelled by the caller
};

struct HttpResult
{
    HttpFailure failure = HttpFailure::None;
    int status = 0;         // HTTP status; 0 when no response arrived
    QByteArray body;        // Get and GetText only; downloads go to their file
    QByteArray contentType; // the Content-Type header as sent
    qint64 received = 0;    // body bytes received
    qint64 announced = -1;  // Content-Length; -1 when not announced
    QString detail;         // technical, for the log; empty on success

    bool ok() const { return failure == HttpFailure::None; }
};

// A failed request as an exception (GetText): the user message says what kind
// of trouble it was, the technical message the address and Qt's own text.
class HttpError : public MivoError
{
public:
    explicit HttpError(const HttpResult& result);
    HttpFailure failure() const { return m_failure; }
    int status() const { return m_status; }

private:
    HttpFailure m_failure;
    int m_status;
};

// The Vietnamese sentence for a kind of failure.
QString HttpFailureMessage(HttpFailure failure);

// Decides whether a complete body may replace the target file; it sees the
// first kBodyCheckBytes of the body (fewer when the body is shorter). Web
// sounds use it to refuse a body that is no MP3.
inline constexpr qsizetype kBodyCheckBytes = 4096;
using BodyCheck = std::function<bool(const QByteArray& head)>;
using ProgressCallback = std::function<void(qint64 received, qint64 total)>;

class HttpTransfer;

// One download into a file, running on the event loop of the thread that
// started it; progress and the end arrive as signals there, so a window can
// act on them directly. The body goes to a temporary file beside the target,
// which replaces the target only when the whole body arrived with a 2xx status
// (and passed the check): a failed download leaves an earlier file as it was
// and no temporary file behind.
class FileDownload : public QObject
{
    Q_OBJECT

public:
    ~FileDownload() override;

    QString target() const { return m_target; }
    bool isFinished() const { return m_finished; }
    // Valid once finished() was emitted.
    const HttpResult& result() const { return m_result; }

    // Ends the download as Aborted; finished() follows at once.
    void abort();

signals:
    // received grows; total is the announced size, -1 until known or when the
    // server announces none.
    void progress(qint64 received, qint64 total);
    // Emitted once; the target is in place exactly when result.ok().
    void finished(const mivo::HttpResult& result);

private:
    friend class HttpClient;
    FileDownload(HttpTransfer* transfer, QString target, QObject* parent);
    void onTransferFinished(const HttpResult& result);

    QPointer<HttpTransfer> m_transfer;
    QString m_target;
    HttpResult m_result;
    bool m_finished = false;
};

// The program's HTTP client: plain GETs without cookies or credentials, HTTP
// 1.1, a fixed identity, the system's proxy settings as Qt reads them, and the
// time-outs above. Failures come back as values (HttpResult) or, for GetText,
// as HttpError; nothing here shows a dialog.
//
// The blocking forms (Get, GetText, DownloadToFile) run a local event loop
// until the request ends or totalMs runs out: windows keep painting and
// timers and network signals keep running meanwhile (a caller on the
// user-interface thread must expect its own slots to run before the call
// returns); keyboard and mouse input waits until the call returns, so a
// second click cannot start the same request again.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    static constexpr char kUserAgent[] =
        "Mozilla/5.0 (Windows NT 6.1; rv:17.0) Gecko/17.0 Firefox/17.0";

    explicit HttpClient(QObject* parent = nullptr);
    explicit HttpClient(const HttpTimeouts& timeouts, QObject* parent = nullptr);
    ~HttpClient() override;

    const HttpTimeouts& timeouts() const { return m_timeouts; }
    void setTimeouts(const HttpTimeouts& timeouts) { m_timeouts = timeouts; }

    // One GET; the body in the result whatever the status.
    HttpResult Get(const QUrl& url);
    // The body decoded by the response's charset (UTF-8 when none or unknown).
    // Throws HttpError unless the status is 2xx.
    QString GetText(const QUrl& url);
    // Blocking download into file (see FileDownload for the file rules).
    HttpResult DownloadToFile(const QUrl& url, const QString& file,
                              const ProgressCallback& onProgress = {}, const BodyCheck& check = {});

    // Starts a download and returns at once; the download is a child of this
    // client unless the caller re-parents it.
    FileDownload* StartDownload(const QUrl& url, const QString& file, const BodyCheck& check = {});

private:
    HttpTransfer* start(const QUrl& url, const QString& file, const BodyCheck& check);
    HttpResult wait(HttpTransfer* transfer, const ProgressCallback& onProgress);

    HttpTimeouts m_timeouts;
    QNetworkAccessManager* m_manager;
};

} // namespace mivo
