/*
 * Drives one GET from its reply to a single HttpResult. The constructor wires the reply's
 * metaDataChanged, readyRead and finished signals and two single-shot timers. onMetaData records
 * status and lengths, and take() routes each chunk to memory or a QSaveFile while keeping the
 * first kBodyCheckBytes for the check. onReplyFinished hands over to classify(), which picks one
 * failure kind or success. Every path, abort() and the time-outs included, ends in finish():
 * guarded by m_finished, it releases the file and the reply and emits finished() once.
 */
#include "net/httpTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// The address as it may appear in a log: no query (it can carry an API key)
// and no user information.
QString loggable(const QUrl& url)
{
    // The fragment goes too; every detail text that classify() writes ends with this form of the
    // address.
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

bool isSuccess(int status)
{
    // Any other nonzero status, 3xx included, counts as an HTTP failure wherever this test is
    // used; status 0 is handled apart.
    return status >= 200 && status < 300;
}

} // namespace

HttpTransfer::HttpTransfer(QNetworkReply* reply, const HttpTimeouts& timeouts, const QString& file,
                           BodyCheck check, QObject* parent)
    : QObject(parent), m_reply(reply), m_timeouts(timeouts), m_file(file), m_check(std::move(check))
{
    // The connect timer covers the span from construction to the first non-redirect headers, and
    // the idle timer each silence after that; take() restarts the idle one on every chunk.
    m_connectTimer.setSingleShot(true);
    m_idleTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        abort(HttpFailure::Timeout, u"no response within %1 ms"_s.arg(m_timeouts.connectMs));
    });
    connect(&m_idleTimer, &QTimer::timeout, this,
            [this] { abort(HttpFailure::Timeout, u"no data for %1 ms"_s.arg(m_timeouts.idleMs)); });
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpTransfer::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &HttpTransfer::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &HttpTransfer::onReplyFinished);

    if (!m_file.isEmpty()) {
        // QSaveFile writes beside the target and renames on commit; a transfer
        // that does not commit removes its temporary file.
        m_save = std::make_unique<QSaveFile>(m_file);
        // On failure the transfer and its running reply both live on until the queued abort ends
        // them on the next event loop turn; the connect timer is never started.
        if (!QDir().mkpath(QFileInfo(m_file).absolutePath()) ||
            !m_save->open(QIODevice::WriteOnly)) {
            const QString why = m_save->errorString();
            // Not from inside the constructor: the caller connects first.
            QMetaObject::invokeMethod(
                this,
                [this, why] {
                    abort(HttpFailure::File, u"cannot write "_s + m_file + u": "_s + why);
                },
                Qt::QueuedConnection);
            return;
        }
    }
    if (m_timeouts.connectMs > 0)
        m_connectTimer.start(m_timeouts.connectMs);
}

HttpTransfer::~HttpTransfer()
{
    // The reply is disconnected before abort() so its synchronous finished() cannot reach this
    // half-destroyed object; m_reply is already null here once finish() ran.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpTransfer::abort(HttpFailure why, const QString& detail)
{
    if (m_finished)
        return;
    // Stored before aborting the reply because the reply's finished() re-enters onReplyFinished
    // and classify(), which must report this reason rather than Qt's cancellation.
    m_abortReason = why;
    m_abortDetail = detail;
    if (m_reply && m_reply->isRunning()) {
        m_reply->abort(); // finished() runs onReplyFinished synchronously
        if (m_finished)
            return;
    }
    // Reached when the reply had already stopped or is gone, so no finished() will come from it.
    finish(why, detail);
}

void HttpTransfer::onMetaData()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Redirects leave m_headersIn false and the connect timer running, so the whole redirect chain
    // must reach final headers within connectMs.
    if (status >= 300 && status < 400)
        return; // a redirect Qt follows itself
    m_headersIn = true;
    m_connectTimer.stop();
    m_result.status = status;
    m_result.contentType = m_reply->rawHeader("Content-Type");
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // Example: "Content-Length: 5000" gives 5000; a reply without the header stays -1, which turns
    // off the short-body test in classify().
    m_result.announced = length.isValid() ? length.toLongLong() : -1;
    // An error page is no file: its body is dropped, and the status decides
    // at the end. (Aborting here would make Qt report the reply's error twice.)
    if (m_save && status != 0 && !isSuccess(status))
        m_discardBody = true;
    // The idle timer is first armed here, so take() never restarts it before headers arrived.
    if (m_timeouts.idleMs > 0)
        m_idleTimer.start(m_timeouts.idleMs);
}

void HttpTransfer::onReadyRead()
{
    if (m_finished || !m_reply)
        return;
    take(m_reply->readAll());
}

void HttpTransfer::take(const QByteArray& data)
{
    // Discarded error-page bytes count for nothing: received stays 0, no progress is emitted and
    // the idle timer is not restarted.
    if (data.isEmpty() || m_discardBody)
        return;
    if (m_timeouts.idleMs > 0 && m_idleTimer.isActive())
        m_idleTimer.start(m_timeouts.idleMs);
    // Example: with 4000 bytes kept and a 500-byte chunk, 96 bytes are appended and the head stops
    // at exactly 4096.
    if (m_head.size() < kBodyCheckBytes)
        m_head.append(data.left(kBodyCheckBytes - m_head.size()));
    if (m_save) {
        // A short write aborts. From onReadyRead that goes through the reply's finished() and ends
        // as File with the address; from onReplyFinished the reply has stopped, so abort()
        // finishes directly, which the m_finished test after take() catches.
        if (m_save->write(data) != data.size()) {
            abort(HttpFailure::File, u"cannot write "_s + m_file + u": "_s + m_save->errorString());
            return;
        }
    } else {
        m_result.body.append(data);
    }
    m_result.received += data.size();
    emit progress(m_result.received, m_result.announced);
}

void HttpTransfer::onReplyFinished()
{
    if (m_finished)
        return;
    // After an abort the remaining bytes are left unread: they would only go to a file about to be
    // cancelled.
    if (m_abortReason == HttpFailure::None)
        take(m_reply->readAll());
    if (m_finished)
        return; // a write failed in take()
    // Without final headers from onMetaData, status and type are taken from the reply as it ended.
    if (!m_headersIn) {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 0) {
            m_result.status = status;
            m_result.contentType = m_reply->rawHeader("Content-Type");
        }
    }
    classify();
}

void HttpTransfer::classify()
{
    const QString where = loggable(m_reply->url());
    // Order of precedence: the recorded abort reason, a non-2xx status, Qt's own cancellation or
    // time-out, other network errors, a short body, the caller's check, and last the commit.
    if (m_abortReason != HttpFailure::None) {
        finish(m_abortReason, m_abortDetail + u": "_s + where);
        return;
    }
    const QNetworkReply::NetworkError error = m_reply->error();
    const int status = m_result.status;
    // Testing the status before the network error makes a 404 on a reset connection report
    // HttpStatus, not Network.
    if (status != 0 && !isSuccess(status)) {
        finish(HttpFailure::HttpStatus, u"HTTP %1: "_s.arg(status) + where);
        return;
    }
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        // Cancelled by nobody here: Qt's own transfer time-out.
        finish(HttpFailure::Timeout, m_reply->errorString() + u": "_s + where);
        return;
    }
    // Compressed bodies arrive decoded, so their length says nothing.
    const bool shortBody = m_result.announced >= 0 && m_result.received < m_result.announced &&
                           !m_reply->hasRawHeader("Content-Encoding");
    // Example: headers announced 1000 bytes, 600 arrived and the host closed, giving Incomplete; a
    // refused connection with no headers gives Network.
    if (error != QNetworkReply::NoError) {
        const HttpFailure kind =
            m_headersIn && (shortBody || error == QNetworkReply::RemoteHostClosedError)
                ? HttpFailure::Incomplete
                : HttpFailure::Network;
        finish(kind, m_reply->errorString() + u": "_s + where);
        return;
    }
    // Example: no error but 600 of 1000 announced bytes gives the detail "600 of 1000 bytes: "
    // plus the address.
    if (shortBody) {
        finish(HttpFailure::Incomplete,
               u"%1 of %2 bytes: "_s.arg(m_result.received).arg(m_result.announced) + where);
        return;
    }
    // The check sees at most kBodyCheckBytes, and an empty head for an empty body; it runs before
    // the commit, so a rejected body never replaces the target.
    if (m_check && !m_check(m_head)) {
        finish(HttpFailure::Rejected, u"unexpected content ("_s +
                                          QString::fromLatin1(m_result.contentType) + u"): "_s +
                                          where);
        return;
    }
    // The commit comes last so every earlier failure leaves the old target untouched; QSaveFile
    // renames its temporary file over the target here.
    if (m_save && !m_save->commit()) {
        finish(HttpFailure::File, u"cannot replace "_s + m_file + u": "_s + m_save->errorString());
        return;
    }
    finish(HttpFailure::None, QString());
}

void HttpTransfer::finish(HttpFailure failure, const QString& detail)
{
    if (m_finished)
        return;
    // Set before anything else so that abort(), onReadyRead and onReplyFinished all return early
    // from now on.
    m_finished = true;
    m_connectTimer.stop();
    m_idleTimer.stop();
    if (m_save) {
        // On failure the written data is cancelled so the reset below discards it instead of
        // committing.
        if (failure != HttpFailure::None && m_save->isOpen())
            m_save->cancelWriting();
        m_save.reset(); // an uncommitted QSaveFile removes its temporary file
    }
    if (m_reply) {
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
        // Nulled so the destructor does not abort or delete the reply a second time.
        m_reply = nullptr;
    }
    // The result is complete before the signal, so a slot may read result() as well as its
    // argument.
    m_result.failure = failure;
    m_result.detail = detail;
    emit finished(m_result);
}

} // namespace mivo
