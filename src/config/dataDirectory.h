#pragma once

#include "config/notice.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mivo {

// The folder that holds dic/ with the dictionaries and the user's data files,
// ending with '/'. Computed from the DataDir setting on first use and held.
QString GetDataDirectory();

// Writes DataDir (trimmed) and recomputes the held data directory.
void SetDataDirectory(const QString& folder);

// Forgets the held value so the next GetDataDirectory() recomputes it (tests,
// and a program folder that changes under mivo-cli).
void ResetDataDirectory();

// The data directory rule applied to a DataDir value: the program folder, in
// any spelling SameFolder accepts, gives ProgramFolder(); any other folder gets
// "Mivo/" appended unless its last five characters already read "MIVO/".
QString DataDirectoryFor(const QString& dataDirSetting);

// True when both name the same folder: separators removed, case ignored.
bool SameFolder(const QString& a, const QString& b);

struct StartupPaths
{
    bool ok = false;       // false: the program must stop
    QString mainStoreFile; // dic/mivo.dic to open
    QString historyFile;   // dic/history.dat to open
    Notices notices{};     // what the user should hear of
};

// The start-up checks on the data directory, run before any store opens. A
// missing dic/mivo.dic falls back to the program folder (with a notice); a
// missing history is copied in from the program folder. ok is false only when
// the program folder itself has no history to offer (with a notice).
StartupPaths CheckDataDirectoryAtStartup();

struct MoveDataOutcome
{
    bool moved = false;    // false when the user cancelled, or the move was refused or failed
    QString chosenFolder;  // what the data-folder field shows afterwards; empty: unchanged
    bool reopened = false; // the stores reopened on the new folder
    std::optional<Notice> notice{}; // why it was refused, or how it ended
};

// Copies one file; false when the copy did not complete (nothing is left at
// to then). The default is QFile::copy, which writes beside the destination
// and renames only a complete copy.
using DataFileCopy = std::function<bool(const QString& from, const QString& to)>;

// The data-folder move of the preferences window to the folder the user chose
// (empty: cancelled, nothing happens). dicFiles are the scanned
// catalogue files ("dic/NAME.dic"); reopenStores closes and reopens the stores
// on the new data directory and throws on failure, which ends in the restart
// message. Files are copied, never moved, and never over an existing file.
// The move is refused, with a notice and nothing changed, when the new data
// directory is the current one or lies inside it, when its folder cannot be
// created, or when any copy fails (the copies made by this attempt are
// removed again); DataDir changes only once every file is in place.
// Throws SettingsWriteError when DataDir cannot be written.
MoveDataOutcome MoveDataDirectory(const QString& chosen, const QStringList& dicFiles,
                                  const std::function<void()>& reopenStores,
                                  const DataFileCopy& copyFile = {});

} // namespace mivo
