#pragma once

#include <QString>

namespace mivo {

// True when Mivo.ini is there but cannot be what it should be: not a regular
// file, not readable, larger than IniFile::kMaxSize, or not text (a NUL byte:
// a binary file or a UTF-16 save). Every getter then reads its default; the
// preferences window says so. A missing file is not corrupt.
bool SettingsFileCorrupt();

// What the user must know at start when Mivo.ini stands there but is never
// read (anything but a regular file, or larger than IniFile::kMaxSize), in
// Vietnamese; empty otherwise.
QString SettingsFileProblem();

} // namespace mivo
