#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace mivo::test {

// A private X server; `-displayfd` lets it pick a free display number.
// `-noreset`: a server that resets when its last client leaves drops clients
// that connect meanwhile, which between two tests is any of ours.
class XServer
{
public:
    bool start(const QStringList& extra = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("Xvfb"),
                        QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                    QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                                    QStringLiteral("tcp"), QStringLiteral("-screen"),
                                    QStringLiteral("0"), QStringLiteral("1024x768x24")} +
                            extra);
        const QDeadlineTimer deadline(10000);
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(100);
        const QString number = QString::fromLatin1(m_process.readLine()).trimmed();
        if (number.isEmpty())
            return false;
        m_display = u':' + number;
        return true;
    }
    ~XServer()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    QString display() const { return m_display; }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace mivo::test
