/*
 * Runs HTTP GET requests over one QNetworkAccessManager and turns their outcome into results and
 * errors. start builds the request and wraps the reply in an HttpTransfer. wait runs a local event
 * loop until that transfer finishes or the total timeout aborts it, and Get, GetText and
 * DownloadToFile are built on these two. StartDownload instead returns a FileDownload that owns
 * its transfer and reports through signals without blocking.
 */
#include "net/httpClient.h"

#include "net/httpTransfer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <mutex>

using namespace Qt::StringLiterals;

namespace mivo {

QString HttpFailureMessage(HttpFailure failure)
{
    switch (failure) {
    case HttpFailure::None:
        return QString();
    case HttpFailure::Network:
        return u"Không kết nối được với máy chủ. Xin kiểm tra kết nối Internet."_s;
    case HttpFailure::Timeout:
        return u"Máy chủ không trả lời kịp. Xin vui lòng thử lại sau."_s;
    case HttpFailure::HttpStatus:
        return u"Máy chủ báo lỗi. Xin vui lòng thử lại sau vài phút nữa."_s;
    case HttpFailure::Incomplete:
        return u"Dữ liệu tải về bị thiếu. Xin vui lòng thử lại."_s;
    case HttpFailure::Rejected:
        return u"Máy chủ trả về dữ liệu không dùng được."_s;
    case HttpFailure::File:
        return u"Không ghi được tệp tải về."_s;
    case HttpFailure::Aborted:
        return u"Đã huỷ tải."_s;
    }
    return QString();
}

HttpError::HttpError(const HttpResult& result)
    : MivoError(HttpFailureMessage(result.failure), u"HTTP request failed: "_s + result.detail),
      m_failure(result.failure), m_status(result.status)
{
}

FileDownload::FileDownload(HttpTransfer* transfer, QString target, QObject* parent)
    : QObject(parent), m_transfer(transfer), m_target(std::move(target))
{
    // Reparenting gives the download ownership of the transfer, so the transfer is destroyed with
    // it even if it never finishes.
    transfer->setParent(this);
    connect(transfer, &HttpTransfer::progress, this, &FileDownload::progress);
    connect(transfer, &HttpTransfer::finished, this, &FileDownload::onTransferFinished);
}

FileDownload::~FileDownload() = default;

void FileDownload::abort()
{
    if (m_transfer)
        m_transfer->abort(HttpFailure::Aborted, u"cancelled"_s);
}

void FileDownload::onTransferFinished(const HttpResult& result)
{
    // The result is stored and m_finished set before the signal goes out. The transfer is deleted
    // later, not inside its own signal.
    m_result = result;
    m_finished = true;
    if (m_transfer)
        m_transfer->deleteLater();
    emit finished(m_result);
}

HttpClient::HttpClient(QObject* parent) : HttpClient(HttpTimeouts{}, parent) {}

HttpClient::HttpClient(const HttpTimeouts& timeouts, QObject* parent)
    : QObject(parent), m_timeouts(timeouts), m_manager(new QNetworkAccessManager(this))
{
    // The proxy the desktop configured (http_proxy and friends), as Qt reads it.
    static std::once_flag proxyOnce;
    // The proxy setting is process-wide, so it is applied once for every client.
    std::call_once(proxyOnce, [] { QNetworkProxyFactory::setUseSystemConfiguration(true); });
    // Redirects are followed except from https to http.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient() = default;

HttpTransfer* HttpClient::start(const QUrl& url, const QString& file, const BodyCheck& check)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
    // HTTP 1.1 as every server of the program expects; no cookies either way.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // Qt's own guard against a stalled transfer, behind the transfer's timers.
    if (m_timeouts.idleMs > 0)
        request.setTransferTimeout(std::max(m_timeouts.idleMs, m_timeouts.connectMs) + 1000);
    QNetworkReply* reply = m_manager->get(request);
    return new HttpTransfer(reply, m_timeouts, file, check, this);
}

HttpResult HttpClient::wait(HttpTransfer* transfer, const ProgressCallback& onProgress)
{
    QEventLoop loop;
    QTimer total;
    total.setSingleShot(true);
    // The timer's slot runs in the transfer's context and aborts it with Timeout. A totalMs of 0
    // never starts the timer, so the wait then has no overall limit.
    connect(&total, &QTimer::timeout, transfer, [this, transfer] {
        transfer->abort(HttpFailure::Timeout,
                        u"not complete within %1 ms"_s.arg(m_timeouts.totalMs));
    });
    connect(transfer, &HttpTransfer::finished, &loop, &QEventLoop::quit);
    if (onProgress)
        connect(transfer, &HttpTransfer::progress, &loop, onProgress);
    if (m_timeouts.totalMs > 0)
        total.start(m_timeouts.totalMs);
    // A transfer that has already finished skips the loop, whose quit would otherwise never come.
    // User input is held back while waiting, but network events keep being processed.
    if (!transfer->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    HttpResult result = transfer->result();
    // wait owns and deletes the transfer, so the caller must not use the pointer afterwards.
    delete transfer;
    return result;
}

HttpResult HttpClient::Get(const QUrl& url)
{
    return wait(start(url, QString(), {}), {});
}

QString HttpClient::GetText(const QUrl& url)
{
    const HttpResult result = Get(url);
    if (!result.ok())
        throw HttpError(result);
    // The charset defaults to UTF-8. A header such as text/html; charset="ISO-8859-1" gives
    // ISO-8859-1, with the quotes removed. When several charset parameters appear, the last one
    // wins. A name the decoder does not know falls back to UTF-8.
    QByteArray charset = "UTF-8";
    for (const QByteArray& part : result.contentType.split(';')) {
        const QByteArray field = part.trimmed();
        if (field.toLower().startsWith("charset="))
            charset = field.mid(8).replace('"', QByteArray()).trimmed();
    }
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(result.body);
}

HttpResult HttpClient::DownloadToFile(const QUrl& url, const QString& file,
                                      const ProgressCallback& onProgress, const BodyCheck& check)
{
    return wait(start(url, file, check), onProgress);
}

FileDownload* HttpClient::StartDownload(const QUrl& url, const QString& file,
                                        const BodyCheck& check)
{
    // The FileDownload is a child of the client, so it is deleted with the client unless the
    // caller deletes it first.
    return new FileDownload(start(url, file, check), file, this);
}

} // namespace mivo
