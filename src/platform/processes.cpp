/*
 * Finds this user's processes in /proc, by name or by a recorded pid and executable path.
 * findProcesses walks each numeric /proc entry, skips other users' processes and zombies using the
 * status file, then matches the name against the exe link, then argv[0], and only as a last resort
 * the truncated comm name. ProcessRuns checks one pid against an exact executable path;
 * KillProcesses sends SIGTERM to each match, signalling the calling process last.
 */
#include "platform/processes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// The kernel keeps only this many characters of a process name in /proc/PID/comm.
constexpr qsizetype kCommLength = 15;

QByteArray readProcFile(const QString& path)
{
    // /proc files report a size of 0, so read until the end instead of by size.
    QFile file(path);
    // A process that has ended or a file that cannot be opened gives empty, which every caller
    // treats as no match.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return file.readAll();
}

// The real uid from the "Uid:" line of /proc/PID/status, or -1.
long long realUid(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith("Uid:")) {
            // Example: "Uid:\t1000\t1000\t1000\t1000" becomes "1000 1000 1000 1000" after
            // simplified, and the first field, the real uid, gives 1000.
            const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
            bool ok = false;
            const long long uid = fields.value(0).toLongLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

// A zombie has ended; it waits only for its parent to collect it.
bool isZombie(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n')) {
        // Example: "State:\tZ (zombie)" gives "Z (zombie)" after the prefix and trimming, which
        // starts with 'Z'.
        if (line.startsWith("State:"))
            return line.mid(6).trimmed().startsWith('Z');
    }
    return false;
}

bool matches(const QString& dir, const QString& name)
{
    // A name with '/' is compared as a whole path, any other name only with the file name; both
    // compare case-insensitively.
    const bool byPath = name.contains(u'/');
    bool known = false;

    QString exe = QFile::symLinkTarget(dir + u"/exe"_s);
    if (!exe.isEmpty()) {
        known = true;
        // A replaced or deleted executable still names the process.
        if (exe.endsWith(u" (deleted)"_s))
            exe.chop(10);
        // " (deleted)" is exactly ten characters, so chop(10) leaves the path the process was
        // started from.
        const QString candidate = byPath ? exe : QFileInfo(exe).fileName();
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }

    const QByteArray cmdline = readProcFile(dir + u"/cmdline"_s);
    // The text before the first NUL of cmdline is argv[0].
    const QString argv0 = QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0')));
    if (!argv0.isEmpty()) {
        known = true;
        const QString candidate = byPath ? argv0 : QFileInfo(argv0).fileName();
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }

    // comm holds no path, so it is tried only for a plain name, and only when neither the exe link
    // nor cmdline gave anything.
    if (known || byPath)
        return false;
    // Only the truncated kernel name is left: compare as many characters as it keeps.
    const QString comm = QString::fromLocal8Bit(readProcFile(dir + u"/comm"_s)).trimmed();
    if (comm.isEmpty())
        return false;
    // Example: a 20-character name is kept by the kernel as its first 15 characters, so only
    // name.left(15) is compared.
    return comm.compare(name.left(kCommLength), Qt::CaseInsensitive) == 0;
}

QList<pid_t> findProcesses(const QString& name)
{
    QList<pid_t> pids;
    if (name.isEmpty())
        return pids;
    const long long uid = static_cast<long long>(getuid());
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        // Non-numeric entries such as "self" are skipped; only process ids are examined.
        if (!ok || pid <= 0)
            continue;
        const QString dir = u"/proc/"_s + entry;
        const QByteArray status = readProcFile(dir + u"/status"_s);
        if (status.isEmpty() || realUid(status) != uid || isZombie(status))
            continue;
        if (matches(dir, name))
            pids.append(static_cast<pid_t>(pid));
    }
    return pids;
}

} // namespace

bool IsProcessRunning(const QString& name)
{
    return !findProcesses(name).isEmpty();
}

bool ProcessRuns(qint64 pid, const QString& executable)
{
    if (pid <= 0 || executable.isEmpty())
        return false;
    const QString dir = u"/proc/"_s + QString::number(pid);
    const QByteArray status = readProcFile(dir + u"/status"_s);
    // The same user and zombie filters as findProcesses; the exe path must then equal executable
    // exactly and case-sensitively, which is why HelperProcess passes its canonical path.
    if (status.isEmpty() || realUid(status) != static_cast<long long>(getuid()) || isZombie(status))
        return false;
    QString exe = QFile::symLinkTarget(dir + u"/exe"_s);
    if (exe.endsWith(u" (deleted)"_s))
        exe.chop(10);
    return exe == executable;
}

bool KillProcesses(const QString& name)
{
    const pid_t self = getpid();
    bool result = false;
    bool killSelf = false;
    for (const pid_t pid : findProcesses(name)) {
        // Its own pid is signalled last, so every other match gets SIGTERM before this process may
        // end.
        if (pid == self) {
            killSelf = true;
            continue;
        }
        // result holds the outcome of the most recent signal sent.
        result = ::kill(pid, SIGTERM) == 0;
    }
    if (killSelf)
        result = ::kill(self, SIGTERM) == 0;
    return result;
}

} // namespace mivo
