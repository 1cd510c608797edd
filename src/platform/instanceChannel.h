#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace mivo {

// The user id of the process at the other end of a connected local socket
// (SO_PEERCRED); none when the descriptor is not one.
std::optional<uid_t> PeerUserId(qintptr descriptor);

// The running program's end of the instance socket: one command caption per
// line, accepted only from processes of the same user; any other peer is
// logged and cut off before a byte of it is read.
class InstanceServer : public QObject
{
    Q_OBJECT

public:
    explicit InstanceServer(QObject* parent = nullptr);

    // Listens at path (a socket left by a crashed instance is removed first).
    bool listen(const QString& path);
    QString errorString() const { return m_server.errorString(); }
    QString path() const { return m_server.fullServerName(); }

signals:
    // A line (at most 255 bytes, trimmed) from a process of this user.
    void commandReceived(const QString& caption);
    // A connection from another user's process was refused (-1: unknown user).
    void peerRefused(uint uid);

private:
    void acceptPending();

    QLocalServer m_server;
};

// The sending end: a second start, the hook helper.
class InstanceClient
{
public:
    enum class Status
    {
        Connected,
        NotRunning, // nothing listens at the path
        ForeignPeer // a process of another user listens: nothing is sent
    };

    // Connects to the socket at path and checks the listener runs as this user.
    Status connectTo(const QString& path, int waitMs);
    // Sends line and a line feed; true once written.
    bool send(const QByteArray& line, int waitMs);
    void disconnect() { m_socket.disconnectFromServer(); }

private:
    QLocalSocket m_socket;
};

} // namespace mivo
