#pragma once

namespace mivo::cli {

// The terminal's command line, common to mivo-cli and mivo-cli-media: the
// global options, the start-up checks, help and the registered commands.
// Needs a QCoreApplication; argv is main's, handed on unchanged to a program
// that runs a command (CommandInfo::handOver). Returns the exit code.
int RunCommandLine(char* argv[]);

} // namespace mivo::cli
