/*
 * Starts a private PulseAudio daemon for a test and points the process's environment at it. The
 * constructor finds the program and makes a temporary runtime folder. It then sets
 * XDG_RUNTIME_DIR, HOME and PULSE_SERVER into that folder through setEnvironment, which records
 * each old value, starts the daemon and waits for its socket. A failure after the environment was
 * changed stops the daemon and restores the variables at once, leaving the reason in m_failure.
 * The destructor does the same for a session that ran.
 */
#include "pulseAudioSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace mivo::test {
namespace {

// One limit, in milliseconds, for the start, for the socket to appear and for each stage of
// stopping.
constexpr int kStartWaitMs = 15000;

} // namespace

PulseAudioSession::PulseAudioSession() : m_runtime(QDir::tempPath() + u"/mivo-pulse-XXXXXX"_s)
{
    m_program = QStandardPaths::findExecutable(u"pulseaudio"_s);
    if (m_program.isEmpty()) {
        m_failure = u"pulseaudio is not installed"_s;
        return;
    }
    if (!m_runtime.isValid()) {
        m_failure = u"no private runtime folder: "_s + m_runtime.errorString();
        return;
    }
    const QString runtime = m_runtime.path();
    QDir().mkpath(runtime + u"/home"_s);
    setEnvironment("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // The daemon keeps its cookie and state under HOME: keep them in here too.
    setEnvironment("HOME", QFile::encodeName(runtime + u"/home"_s));
    setEnvironment("PULSE_SERVER", QFile::encodeName(u"unix:"_s + runtime + u"/pulse/native"_s));

    // Not daemonized: a child of this process that the kernel stops when the
    // process ends in any way, so a crashed test leaves no daemon behind.
    m_daemon.setProgram(m_program);
    m_daemon.setArguments({u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"-n"_s,
                           u"--load=module-null-sink sink_name=null"_s,
                           u"--load=module-native-protocol-unix auth-anonymous=1"_s});
    // It warns about running as root and the like; nothing a test reads.
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child before the program starts: the kernel sends it SIGTERM when its parent
    // dies.
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_daemon.start();
    if (!m_daemon.waitForStarted(kStartWaitMs)) {
        m_failure = u"pulseaudio did not start: "_s + m_daemon.errorString();
        restoreEnvironment();
        return;
    }
    const QString socket = runtime + u"/pulse/native"_s;
    const QDeadlineTimer deadline(kStartWaitMs);
    // Polls every 20 ms until the socket exists, the daemon exits or 15 s pass; the next statement
    // tests both conditions again because any of the three ends the loop.
    while (!QFileInfo::exists(socket) && m_daemon.state() == QProcess::Running &&
           !deadline.hasExpired())
        QThread::msleep(20);
    m_running = QFileInfo::exists(socket) && m_daemon.state() == QProcess::Running;
    if (!m_running) {
        m_failure = u"pulseaudio opened no socket at "_s + socket;
        stopDaemon();
        restoreEnvironment();
    }
}

void PulseAudioSession::stopDaemon()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // A daemon that ignores SIGTERM for 15 s is killed.
    if (!m_daemon.waitForFinished(kStartWaitMs)) {
        m_daemon.kill();
        m_daemon.waitForFinished(kStartWaitMs);
    }
}

PulseAudioSession::~PulseAudioSession()
{
    stopDaemon();
    restoreEnvironment();
}

void PulseAudioSession::setEnvironment(const char* name, const QByteArray& value)
{
    // Each call adds an entry even for a name already saved, so restoring in reverse order leaves
    // the value from before the first call.
    m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    qputenv(name, value);
}

void PulseAudioSession::restoreEnvironment()
{
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->present)
            qputenv(it->name, it->value);
        else
            qunsetenv(it->name);
    }
    m_saved.clear();
}

} // namespace mivo::test
