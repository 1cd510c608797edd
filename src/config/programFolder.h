#pragma once

#include <QString>

namespace mivo {

// The program folder, absolute and ending with '/'. Resolution order: a folder set
// with SetProgramFolder, then the environment variable MIVO_PROGRAM_DIR, then the
// folder of the running executable.
QString ProgramFolder();

// Overrides the program folder (tests, mivo-cli --program-dir); an empty text
// removes the override.
void SetProgramFolder(const QString& folder);

// ProgramFolder() + "Mivo.ini".
QString SettingsFilePath();

} // namespace mivo
