#pragma once

#include <QString>

// The process list of the current user, read from /proc.
namespace mivo {

// True when a running process of the current user has this executable file name,
// ignoring case. A process matches on the file name of its executable, the file name
// of its first command-line argument, or, when neither can be read, its kernel name.
// A name holding '/' is compared with the executable's full path instead.
bool IsProcessRunning(const QString& name);

// Sends SIGTERM to every process IsProcessRunning would match. The calling process is
// signalled last when it matches, so the others are ended first. Returns the result of
// the last signal sent; false when no process matched.
bool KillProcesses(const QString& name);

// True when pid is a live process of the current user running the executable
// at this full path.
bool ProcessRuns(qint64 pid, const QString& executable);

} // namespace mivo
