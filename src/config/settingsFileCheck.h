#pragma once

namespace mivo {

// True when Mivo.ini is there but cannot be what it should be: not a regular
// file, not readable, or not text (a NUL byte: a binary file or a UTF-16 save).
// Every getter then reads its default; the preferences window says so. A
// missing file is not corrupt.
bool SettingsFileCorrupt();

} // namespace mivo
