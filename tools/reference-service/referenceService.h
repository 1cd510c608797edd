#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace mivo::reference {

// What one request asked for: method, path and the query split into
// parameters (values percent-decoded; '+' read as a space only where the
// caller asks for form decoding).
struct Request
{
    QByteArray head; // request line and headers, as sent
    QByteArray method;
    QByteArray target; // as sent: path and query
    QByteArray path;
    QMap<QByteArray, QByteArray> rawQuery; // values still encoded

    QString query(const QByteArray& name) const;     // percent-decoded
    QString formValue(const QByteArray& name) const; // '+' as space, then decoded
};

struct Response
{
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    // Test modes.
    qint64 announcedLength = -1; // -1: the body's size
    bool neverAnswer = false;    // keep the connection open and silent
};

// A small local stand-in for the outside services Mivo talks to: the vendor's
// service (sound clips, the offline sound file, help and suggestion pages) and
// a translation API answering in the same JSON shape. HTTP/1.1, one request
// per connection ("Connection: close"), GET only.
class ReferenceService : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString root;   // folder of the files served (mivo_<accent>.snd)
        QString apiKey; // when set, the only key the translation API accepts
    };

    explicit ReferenceService(Options options, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }

    // The translation of a phrase the API knows (its table is small).
    static QString PhraseTranslation(const QString& vietnamese);
    // The translation site's page (path "/"): the small table both ways.
    static QString PagePhraseTranslation(const QString& text, bool fromVietnamese);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    Response handle(const Request& request);
    Response testMode(const QByteArray& mode, const Request& request);
    Response webSound(const Request& request);
    Response soundStore(const Request& request);
    Response translation(const Request& request);
    static Response translationPage();
    void send(QTcpSocket* socket, const Response& response);

    Options m_options;
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QPointer<QTcpSocket>> m_silent;
    QStringList m_log; // request targets, test paths left out
    QHash<QString, QByteArray> m_clips;
};

} // namespace mivo::reference
