#pragma once

#include "platform/instanceName.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>

#include <utility>

namespace mivo::test {

// The main program's end of the socket: the captions received, one per line.
class CaptionListener
{
public:
    bool listen()
    {
        QLocalServer::removeServer(InstanceSocketName());
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                    while (socket->canReadLine())
                        m_lines << QString::fromUtf8(socket->readLine()).trimmed();
                });
                QObject::connect(socket, &QLocalSocket::disconnected, socket,
                                 &QObject::deleteLater);
            }
        });
        return m_server.listen(InstanceSocketName());
    }
    // Waits until `count` lines came or the time is over; returns and forgets them.
    QStringList take(qsizetype count, int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (m_lines.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return std::exchange(m_lines, {});
    }

private:
    QLocalServer m_server;
    QStringList m_lines;
};

} // namespace mivo::test
