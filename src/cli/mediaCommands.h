#pragma once

#include "cli/commandRegistry.h"

#include <QStringList>

namespace mivo::cli {

// The commands that need sound, voices or the network live in a program of
// their own, mivo-cli-media, beside mivo-cli: the other commands start
// without Qt Multimedia, TextToSpeech, Network and the GUI libraries those
// pull in. mivo-cli lists them and hands them over (HandOverToMediaProgram).

QStringList MediaCommandNames();
// The name and help texts of one of them (no run).
CommandInfo MediaCommand(const QString& name);

// The program beside this executable: build/app and an installed bin/ alike.
QString MediaProgramPath();

// Replaces this process by the media program with the same arguments, so its
// output, exit code and signals are the command's own. Returns only when that
// program cannot be started: the message is printed, the exit code returned.
int HandOverToMediaProgram(char* argv[]);

} // namespace mivo::cli
