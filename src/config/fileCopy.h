#pragma once

#include <QString>

namespace mivo {

// Copies one file. When the destination exists the copy goes to a free name
// beside it ("name (2).ext"), never over it. Returns true on success. silent is
// kept for callers that would show progress; copies here are quick.
bool ShellCopyFile(const QString& from, const QString& to, bool silent);

// Copies only when the destination does not exist; errors are swallowed.
void CopyIfAbsent(const QString& from, const QString& to);

} // namespace mivo
