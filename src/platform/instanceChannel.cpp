/*
 * Carries command captions between instances of the program over a local socket, one line each.
 * Both ends check the peer's user id with SO_PEERCRED: the server drops any connection not from
 * this effective user before reading from it, and the client sends nothing to a listener of
 * another user. The server also aborts a peer whose line grows past a fixed limit.
 */
#include "platform/instanceChannel.h"

#include "config/log.h"

#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Longest line read at once; this many bytes or more still buffered with no line feed aborts the
// connection.
constexpr qint64 kMaxLine = 256;

} // namespace

std::optional<uid_t> PeerUserId(qintptr descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // A descriptor that is not a connected socket, or a struct the kernel filled short, gives none
    // rather than a guessed uid.
    if (descriptor < 0 ||
        ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent)
{
    // Owner-only on top of the private folder the socket lives in.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceServer::acceptPending);
}

bool InstanceServer::listen(const QString& path)
{
    if (path.isEmpty())
        return false;
    // removeServer deletes any socket file left at path, so listen does not fail because the
    // address is in use.
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void InstanceServer::acceptPending()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        const std::optional<uid_t> peer = PeerUserId(socket->socketDescriptor());
        // The peer must run under the effective uid of this process; a peer whose uid cannot be
        // read is refused like a foreign one.
        if (!peer || *peer != geteuid()) {
            WriteLog(u"Instance socket: refused a connection from user id "_s +
                     (peer ? QString::number(*peer) : u"unknown"_s));
            socket->abort();
            socket->deleteLater();
            emit peerRefused(peer ? uint(*peer) : uint(-1));
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // trimmed drops the line feed and any CR or spaces around the caption; a partial line
            // stays buffered until its line feed arrives.
            while (socket->canReadLine())
                emit commandReceived(QString::fromUtf8(socket->readLine(kMaxLine).trimmed()));
            // A line longer than any caption: the peer is not one of ours.
            if (socket->bytesAvailable() >= kMaxLine)
                socket->abort();
        });
    }
}

InstanceClient::Status InstanceClient::connectTo(const QString& path, int waitMs)
{
    if (path.isEmpty())
        return Status::NotRunning;
    m_socket.connectToServer(path);
    if (!m_socket.waitForConnected(waitMs))
        return Status::NotRunning;
    const std::optional<uid_t> peer = PeerUserId(m_socket.socketDescriptor());
    if (!peer || *peer != geteuid()) {
        WriteLog(u"Instance socket "_s + path + u" belongs to user id "_s +
                 (peer ? QString::number(*peer) : u"unknown"_s) + u": nothing sent"_s);
        m_socket.abort();
        return Status::ForeignPeer;
    }
    return Status::Connected;
}

bool InstanceClient::send(const QByteArray& line, int waitMs)
{
    // The appended line feed is what lets the server's canReadLine see a complete caption; a line
    // holding its own line feed arrives as two captions.
    m_socket.write(line + '\n');
    return m_socket.waitForBytesWritten(waitMs);
}

} // namespace mivo
