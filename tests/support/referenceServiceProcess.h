#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace mivo::test {

// A running mivo-reference-service on 127.0.0.1 with a port of its own,
// stopped when the object goes. The executable's path comes from the build
// (MIVO_REFERENCE_SERVICE_PATH). Throws std::runtime_error when it does not
// start.
class ReferenceServiceProcess
{
public:
    // root: the folder it serves mivo_<accent>.snd from.
    explicit ReferenceServiceProcess(const QString& root = QString(),
                                     const QStringList& extraArguments = QStringList());
    ~ReferenceServiceProcess();
    ReferenceServiceProcess(const ReferenceServiceProcess&) = delete;
    ReferenceServiceProcess& operator=(const ReferenceServiceProcess&) = delete;

    // "http://127.0.0.1:PORT", no trailing '/'.
    QString base() const { return m_base; }
    QUrl url(const QString& pathAndQuery) const;

    // The request targets the service received so far, oldest first. Asked
    // over a plain socket, not through the client under test.
    QStringList requests() const;

private:
    QProcess m_process;
    QString m_base;
};

} // namespace mivo::test
