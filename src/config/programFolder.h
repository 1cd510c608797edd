#pragma once

#include <QString>

namespace mivo {

// The program folder, absolute and ending with '/'. Resolution order: a folder set
// with SetProgramFolder, then the environment variable MIVO_PROGRAM_DIR, then the
// folder of the running executable when it holds dic/, then, for an installed
// program (userFolder.h), the user's own folder, seeded from the shared data.
QString ProgramFolder();

// Why the user's folder of an installed program could not be prepared (in
// Vietnamese); empty when it was, or when no such folder is used.
QString ProgramFolderSetupError();

// The shared data of an installed program (<prefix>/share/mivo/) when the
// program folder is the user's folder seeded from it; empty otherwise (a
// portable program, a folder set by SetProgramFolder or MIVO_PROGRAM_DIR).
QString InstalledSharedFolder();

// Overrides the program folder (tests, mivo-cli --program-dir); an empty text
// removes the override.
void SetProgramFolder(const QString& folder);

// ProgramFolder() + "Mivo.ini".
QString SettingsFilePath();

} // namespace mivo
