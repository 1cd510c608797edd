#pragma once

#include <QString>

#include <optional>

namespace mivo {

// The exchange file the hook helper leaves in the program folder.
inline constexpr auto kCapturedFileName = "clipboard.txt";

// Reads and deletes folder + "clipboard.txt": its lines (UTF-8; broken
// sequences become U+FFFD) joined with CR LF and ended with one, every "|"
// replaced by a space and NUL characters dropped. Empty when the file is
// absent; a file that cannot be read is still removed, so a stale capture is
// never used twice. At most kMaxCapturedBytes are read.
std::optional<QString> TakeCapturedFile(const QString& folder);

// The clean-up every captured text gets: "|" to space, NUL dropped.
QString CleanCapturedText(QString text);

// More than any selection a reader means to look up; a runaway capture stops here.
inline constexpr qint64 kMaxCapturedBytes = 1024 * 1024;

} // namespace mivo
