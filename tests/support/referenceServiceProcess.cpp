/*
 * Runs the reference service as a child process and talks to it for the tests. The constructor
 * passes port 0, reads the address the service prints as its first line of output, and throws when
 * none comes. url joins that base with a path, and requests asks the service's test endpoint over
 * a raw socket.
 */
#include "referenceServiceProcess.h"

#include <QTcpSocket>

#include <stdexcept>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace mivo::test {

ReferenceServiceProcess::ReferenceServiceProcess(const QString& root,
                                                 const QStringList& extraArguments)
{
    QStringList arguments{u"--port"_s, u"0"_s};
    if (!root.isEmpty())
        arguments << u"--root"_s << root;
    arguments << extraArguments;
    // Only standard output is read, for the address; the service's error output goes straight to
    // the test's.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that crashes must not leave its service running.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(QStringLiteral(MIVO_REFERENCE_SERVICE_PATH), arguments);
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("mivo-reference-service did not start");
    // Waits for a whole line; each wait allows 10 s.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000))
            throw std::runtime_error("mivo-reference-service printed no address");
    }
    m_base = QString::fromUtf8(m_process.readLine()).trimmed();
    if (!m_base.startsWith(u"http://127.0.0.1:"_s))
        throw std::runtime_error("mivo-reference-service printed no address");
}

ReferenceServiceProcess::~ReferenceServiceProcess()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QUrl ReferenceServiceProcess::url(const QString& pathAndQuery) const
{
    return QUrl(m_base + pathAndQuery);
}

QStringList ReferenceServiceProcess::requests() const
{
    const QUrl address(m_base);
    QTcpSocket socket;
    socket.connectToHost(address.host(), quint16(address.port()));
    if (!socket.waitForConnected(5000))
        throw std::runtime_error("mivo-reference-service does not answer");
    socket.write("GET /_test/requests HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray reply;
    // Reads until the service closes the connection or stays silent for 5 s; the body after the
    // first blank line is the list, one target per line.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        reply += socket.readAll();
    reply += socket.readAll();
    const qsizetype body = reply.indexOf("\r\n\r\n");
    if (body < 0)
        throw std::runtime_error("mivo-reference-service sent no request list");
    const QString list = QString::fromUtf8(reply.mid(body + 4));
    return list.isEmpty() ? QStringList() : list.split(u'\n');
}

} // namespace mivo::test
