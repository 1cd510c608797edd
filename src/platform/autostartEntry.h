#pragma once

#include <QString>

namespace mivo {

// The login start of the hook helper: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/mivh.desktop (~/.config when the variable is
// unset or not absolute) that runs the helper for one program folder.

// Where the entry lives.
QString AutostartEntryPath();

// The entry's text: runs helper with MIVO_PROGRAM_DIR=programFolder from that
// folder. Both paths are quoted and escaped as the desktop-entry format
// requires, so no character of a path can add arguments or keys.
QString AutostartEntryText(const QString& helperExecutable, const QString& programFolder);

// Writes the entry (creating the autostart folder), replacing an older one.
// False with the reason in error (technical, for the log) when it cannot.
bool WriteAutostartEntry(const QString& helperExecutable, const QString& programFolder,
                         QString* error);

// Whether the entry there starts this helper for this program folder.
bool AutostartEntryStarts(const QString& helperExecutable, const QString& programFolder);

// Removes the entry; a missing entry is not an error.
bool RemoveAutostartEntry(QString* error);

} // namespace mivo
