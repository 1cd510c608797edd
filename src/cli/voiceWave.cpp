/*
 * Writes a text as a WAV file by running espeak-ng with the en-us voice, passing the text on
 * standard input and waiting up to 120000 ms for it to end. Success needs a normal exit with code
 * 0 and a non-empty output file; otherwise espeak-ng's standard error is printed and 1 is
 * returned.
 */
#include "cli/voiceWave.h"

#include "cli/cliContext.h"

#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace mivo::cli {

namespace {

// Longest wait for one reading: generous for a paragraph at a slow voice.
constexpr int kSpeechLimitMs = 120000;

} // namespace

int WriteVoiceWave(CliContext& ctx, const QString& text, const QString& out)
{
    QProcess espeak;
    espeak.start(u"espeak-ng"_s, {u"-v"_s, u"en-us"_s, u"-w"_s, out, u"--stdin"_s});
    if (!espeak.waitForStarted(10000)) {
        ctx.err() << "Không chạy được espeak-ng (cần gói espeak-ng)." << Qt::endl;
        return 1;
    }
    espeak.write(text.toUtf8());
    // Closing the input marks the end of the text; without it espeak-ng would keep waiting for
    // more until the time limit ran out.
    espeak.closeWriteChannel();
    if (!espeak.waitForFinished(kSpeechLimitMs) || espeak.exitStatus() != QProcess::NormalExit ||
        espeak.exitCode() != 0 || QFileInfo(out).size() == 0) {
        ctx.err() << "espeak-ng không ghi được " << out << ": "
                  << QString::fromLocal8Bit(espeak.readAllStandardError()).trimmed() << Qt::endl;
        return 1;
    }
    ctx.out() << "Đã ghi " << out << Qt::endl;
    return 0;
}

} // namespace mivo::cli
