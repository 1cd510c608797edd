#pragma once

#include <QString>

#include <optional>

namespace mivo {

// Hands a command to the running main program: the captured text (if any) to
// clipboard.txt in the program folder, then the caption as one line over the
// program's local socket. Returns false when the program is not listening:
// then no file is written, so no stale text waits for a later command.
bool SendCommand(const QString& caption, const std::optional<QString>& text);

} // namespace mivo
