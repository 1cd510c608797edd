/*
 * Starts, finds and stops the mivh helper of one program folder. A helper started here is held in
 * m_process; one left by an earlier run is known only through the pid file, and ProcessRuns must
 * confirm that pid still runs this exact executable for this user before it counts or is
 * signalled. m_stopping marks a stop that was asked for, so the finished handler reports through
 * failed only an exit the program did not request.
 */
#include "platform/helperProcess.h"

#include "config/programFolder.h"
#include "config/regularFile.h"
#include "platform/processes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>

#include <csignal>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

constexpr int kStopRounds = 10;
constexpr int kWaitMs = 1000;

QString defaultExecutable()
{
    return QCoreApplication::applicationDirPath() + u"/mivh"_s;
}

} // namespace

HelperProcess::HelperProcess(const QString& executable, const QString& folder, QObject* parent)
    : QObject(parent), m_executable(executable.isEmpty() ? defaultExecutable() : executable),
      m_pidFile((folder.isEmpty() ? ProgramFolder() : folder) + u"mivh.pid"_s)
{
    // /proc names the executable by its real path.
    const QString canonical = QFileInfo(m_executable).canonicalFilePath();
    // A missing executable has no canonical path; the path as given is then kept.
    if (!canonical.isEmpty())
        m_executable = canonical;
}

HelperProcess::~HelperProcess()
{
    if (m_process) {
        // Closing the program ends its helper: nobody would answer it.
        m_process->disconnect(this);
        StopHelper();
    }
}

qint64 HelperProcess::recordedPid() const
{
    QByteArray pid;
    if (ReadRegularFile(m_pidFile, 32, pid) != RegularFileStatus::Ok)
        return 0;
    return pid.trimmed().toLongLong();
}

void HelperProcess::writePid(qint64 pid)
{
    QSaveFile file(m_pidFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(pid));
        file.commit();
    }
}

bool HelperProcess::HelperRunning() const
{
    if (m_process && m_process->state() != QProcess::NotRunning)
        return true;
    return ProcessRuns(recordedPid(), m_executable);
}

bool HelperProcess::StartHelper()
{
    if (HelperRunning())
        return true;
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProgram(m_executable);
    m_process->setWorkingDirectory(QFileInfo(m_pidFile).absolutePath());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    QProcess* process = m_process;
    // The lambda keeps its own process pointer, so a finish from a QProcess that was since
    // replaced is told apart and ignored.
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus) {
        if (m_stopping || process != m_process || code == 0)
            return;
        // Its last words on stderr say why (no X display, ...).
        QString message = QString::fromUtf8(process->readAllStandardError()).trimmed();
        if (message.isEmpty())
            message = u"Chương trình tra nhanh mivh dừng với mã lỗi %1."_s.arg(code);
        emit failed(message);
    });
    // Cleared before start, so a helper that dies right after starting is reported through failed.
    m_stopping = false;
    m_process->start();
    if (!m_process->waitForStarted(kWaitMs))
        return false;
    writePid(m_process->processId());
    return true;
}

void HelperProcess::StopHelper()
{
    m_stopping = true;
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // terminate sends SIGTERM; if the helper has not ended within one second, kill sends
        // SIGKILL and a second wait collects it.
        if (!m_process->waitForFinished(kWaitMs))
            m_process->kill();
        m_process->waitForFinished(kWaitMs);
    }
    // One started by an earlier run on this folder.
    const qint64 pid = recordedPid();
    // Only a pid that still runs this executable for this user gets SIGTERM; otherwise the pid
    // file is stale and is deleted, so a reused pid of another program is never signalled.
    if (ProcessRuns(pid, m_executable))
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    else
        QFile::remove(m_pidFile);
}

void HelperProcess::RestartHelper()
{
    // A helper from an earlier run only gets SIGTERM and may take a moment to end, so stop and
    // recheck repeat with 50 ms pauses, then StartHelper runs regardless and does nothing if one
    // still runs.
    for (int round = 0; round < kStopRounds && HelperRunning(); ++round) {
        StopHelper();
        if (HelperRunning())
            QThread::msleep(50);
    }
    StartHelper();
}

} // namespace mivo
