// Reads a text aloud with a voice slot, or writes it as a WAV file
// (WriteVoiceWave).

#include "audio/voices.h"
#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "cli/handedCommands.h"
#include "cli/voiceWave.h"

#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

// Longest wait for one reading: generous for a paragraph at a slow voice.
constexpr int kSpeechLimitMs = 120000;

// Returns 0 on success and 1 when the voice is unavailable or cannot read the text; bad usage
// throws UsageError. With --list it prints the voice names, with --out it writes a WAV file, and
// otherwise it speaks aloud and waits.
int runSpeak(CliContext& ctx)
{
    const bool list = ctx.takeFlag(u"--list"_s);
    const QString out = ctx.takeOption(u"--out"_s);
    const QString slotText = ctx.takeOption(u"--voice"_s, u"1"_s);
    bool numeric = false;
    const int slot = slotText.toInt(&numeric);
    // The slot must be 1 to 3 whatever mode follows, so "--voice 4" or "--voice x" fails even
    // together with --list.
    if (!numeric || slot < 1 || slot > 3)
        throw UsageError(u"--voice phải là 1, 2 hoặc 3"_s);

    TVoices voices;
    if (list) {
        ctx.expectNoMoreArguments();
        if (!voices.available()) {
            ctx.err() << TVoices::unavailableMessage() << Qt::endl;
            return 1;
        }
        for (const QString& name : voices.displayNames())
            ctx.out() << name << Qt::endl;
        return 0;
    }

    const QString text = ctx.takeArgument(u"VĂN_BẢN"_s).trimmed();
    ctx.expectNoMoreArguments();
    if (text.isEmpty())
        throw UsageError(u"Thiếu văn bản cần đọc"_s);
    // The WAV path goes to WriteVoiceWave before TVoices is checked, since that path runs
    // espeak-ng itself.
    if (!out.isEmpty())
        return WriteVoiceWave(ctx, text, out);

    if (!voices.available()) {
        ctx.err() << TVoices::unavailableMessage() << Qt::endl;
        return 1;
    }
    QEventLoop loop;
    QObject::connect(&voices, &TVoices::speechFinished, &loop, &QEventLoop::quit);
    // The loop ends on whichever comes first, the finish signal or 120000 ms, so a stuck engine
    // cannot hold the command forever.
    QTimer::singleShot(kSpeechLimitMs, &loop, &QEventLoop::quit);
    if (!voices.SpeakText(text, slot)) {
        ctx.err() << "Giọng đọc không đọc được văn bản này." << Qt::endl;
        return 1;
    }
    loop.exec();
    ctx.out() << "Đã đọc bằng " << voices.engineName() << Qt::endl;
    return 0;
}

const CommandRegistrar speakCommand(HandedCommand(u"speak"_s), runSpeak);

} // namespace
} // namespace mivo::cli
