// The clip the program would play for a word: played through the program's
// player (store, web sound, else the voice) and waited for, or with --out
// written to a file in the same order: the offline sound store when it holds
// the word's "AVA" entry, else the vendor's web sound, else the English
// voice's reading (WAV; not for Vietnamese words, as in the windows).

#include "audio/soundPlayer.h"
#include "audio/voices.h"
#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "cli/handedCommands.h"
#include "cli/voiceWave.h"
#include "net/httpClient.h"
#include "net/vendorService.h"
#include "net/webSound.h"
#include "store/lookup.h"
#include "store/soundDatabase.h"
#include "text/vietnamese.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

// The "AVA" entry id of the word when the store holds its clip, else 0.
qint64 storedSoundId(CliContext& ctx, TSoundDatabase& sounds, const QString& word)
{
    if (!QFileInfo::exists(sounds.fileName()))
        return 0;
    sounds.Open();
    TNodeRec entry;
    try {
        Lookup(ctx.stores(Stores::Attach::OnDemand).nodes(), word, u"AVA"_s, entry);
    } catch (const MivoError&) {
        return 0; // no dictionaries here: the web may still have the word
    }
    return !entry.title.isEmpty() && entry.nid > 0 && sounds.HasSound(entry.nid) ? entry.nid : 0;
}

// Bounds of the waits: a download, and the end of a clip or a voice beyond
// its own length.
constexpr int kDownloadWaitMs = 60000;
constexpr int kEndMarginMs = 15000;

// Plays word as the windows do and waits for the end.
int playAloud(CliContext& ctx, const QString& word)
{
    Stores fallback; // without program data the web sound and the voice remain
    Stores* stores = &fallback;
    try {
        stores = &ctx.stores(Stores::Attach::OnDemand);
    } catch (const MivoError&) {
    }
    TVoices voices;
    TSoundPlayer player(*stores, &voices);
    QEventLoop loop;
    PlayOutcome outcome;
    QObject::connect(&player, &Pronunciation::laterOutcome, &loop, [&](const PlayOutcome& later) {
        outcome = later;
        loop.quit();
    });
    QObject::connect(&player, &Pronunciation::finished, &loop, &QEventLoop::quit);

    outcome = player.playWord(word);
    if (outcome.kind == PlayOutcome::Kind::Downloading) {
        QTimer::singleShot(kDownloadWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
        if (outcome.kind == PlayOutcome::Kind::Downloading) {
            ctx.err() << HttpFailureMessage(HttpFailure::Timeout) << Qt::endl;
            return 1;
        }
    }
    switch (outcome.kind) {
    case PlayOutcome::Kind::Played:
        ctx.out() << "Đang phát âm thanh (" << outcome.lengthMs << " ms)" << Qt::endl;
        break;
    case PlayOutcome::Kind::Spoken:
        ctx.out() << "Không có âm thanh, đọc bằng giọng " << voices.engineName() << Qt::endl;
        break;
    case PlayOutcome::Kind::Failed:
        ctx.err() << outcome.message << Qt::endl;
        return 1;
    default:
        ctx.err() << "Không có âm thanh cho từ này." << Qt::endl;
        return 1;
    }
    if (player.isPlaying()) {
        QTimer::singleShot(outcome.lengthMs + kEndMarginMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return 0;
}

int runPlay(CliContext& ctx)
{
    const QString out = ctx.takeOption(u"--out"_s);
    const QString word = ctx.takeArgument(u"WORD"_s).trimmed();
    ctx.expectNoMoreArguments();
    if (word.isEmpty())
        throw UsageError(u"Thiếu từ cần phát âm"_s);
    if (out.isEmpty())
        return playAloud(ctx, word);

    TSoundDatabase sounds(SoundFileName(u"us"_s));
    if (const qint64 id = storedSoundId(ctx, sounds, word)) {
        sounds.ExtractSoundToFile(out, id);
        ctx.out() << "Âm thanh lấy từ kho âm thanh: " << out << Qt::endl;
        return 0;
    }

    // Vietnamese words have no English clip.
    if (IsVietnameseText(word, u"AVA"_s)) {
        ctx.err() << "Không có âm thanh cho từ tiếng Việt." << Qt::endl;
        return 1;
    }
    // The web sound when the service has it; else, as the windows do, the
    // voice reads the word.
    const VendorService vendor = VendorService::FromSettings();
    if (vendor.serviceConfigured()) {
        HttpClient http;
        const HttpResult result =
            http.DownloadToFile(QUrl(WebSoundUrl(vendor, u"en"_s, word)), out, {}, LooksLikeMp3);
        if (result.ok()) {
            ctx.out() << "Âm thanh lấy từ dịch vụ: " << out << Qt::endl;
            return 0;
        }
        ctx.err() << HttpFailureMessage(result.failure) << Qt::endl;
    }
    ctx.out() << "Không có âm thanh ghi sẵn cho từ này: ghi giọng đọc (WAV)." << Qt::endl;
    return WriteVoiceWave(ctx, word, out);
}

const CommandRegistrar playCommand(HandedCommand(u"play"_s), runPlay);

} // namespace
} // namespace mivo::cli
