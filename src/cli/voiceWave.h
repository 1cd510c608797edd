#pragma once

#include <QString>

namespace mivo::cli {

class CliContext;

// Writes text read by the English voice into out as a WAV file. QTextToSpeech
// of Qt 6.4 cannot write its sound to a file, so this uses espeak-ng directly
// (the text goes through its standard input, never the command line, so a
// text starting with '-' stays text). Prints the file written, or the failure
// on standard error; returns the exit code.
int WriteVoiceWave(CliContext& ctx, const QString& text, const QString& out);

} // namespace mivo::cli
