#pragma once

#include "net/httpClient.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QNetworkReply;
class QSaveFile;

namespace mivo {

// One GET on its way: the reply, its time-outs and where the body goes (memory
// or a QSaveFile beside the target). Internal to HttpClient; emits finished()
// exactly once, never from inside its constructor.
class HttpTransfer : public QObject
{
    Q_OBJECT

public:
    // file empty: the body is kept in memory.
    HttpTransfer(QNetworkReply* reply, const HttpTimeouts& timeouts, const QString& file,
                 BodyCheck check, QObject* parent);
    ~HttpTransfer() override;

    bool isFinished() const { return m_finished; }
    const HttpResult& result() const { return m_result; }

    // Ends the transfer with the given failure (Timeout, Aborted).
    void abort(HttpFailure why, const QString& detail);

signals:
    void progress(qint64 received, qint64 total);
    void finished(const mivo::HttpResult& result);

private:
    void onMetaData();
    void onReadyRead();
    void onReplyFinished();
    void take(const QByteArray& data);
    void finish(HttpFailure failure, const QString& detail);
    void classify();

    QPointer<QNetworkReply> m_reply;
    HttpTimeouts m_timeouts;
    QString m_file;
    BodyCheck m_check;
    std::unique_ptr<QSaveFile> m_save;
    QByteArray m_head;
    QTimer m_connectTimer;
    QTimer m_idleTimer;
    HttpResult m_result;
    HttpFailure m_abortReason = HttpFailure::None;
    QString m_abortDetail;
    bool m_headersIn = false;
    bool m_discardBody = false;
    bool m_finished = false;
};

} // namespace mivo
