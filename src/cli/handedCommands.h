#pragma once

#include "cli/commandRegistry.h"

#include <QStringList>

namespace mivo::cli {

// The commands whose libraries a lookup should not pay for run in programs of
// their own beside mivo-cli: mivo-cli-media (play, speak, translate: Qt
// Multimedia, TextToSpeech, Network and the GUI libraries they pull in) and
// mivo-cli-import (import: the dictionary and workbook readers' libraries).
// mivo-cli lists them and hands them over (HandOver).

QStringList HandedCommandNames();
// The name and help texts of one of them (no run).
CommandInfo HandedCommand(const QString& name);
// The program that runs it: "mivo-cli-media" or "mivo-cli-import".
QString HandingProgram(const QString& name);

// A program beside this executable: build/app and an installed bin/ alike.
QString SiblingProgramPath(const QString& program);

// Replaces this process by program with the same arguments, so its output,
// exit code and signals are the command's own. Returns only when that program
// cannot be started: the message is printed, the exit code returned.
int HandOver(const QString& program, char* argv[]);

} // namespace mivo::cli
