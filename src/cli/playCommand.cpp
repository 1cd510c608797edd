// The clip the program would play for a word, written to a file: the offline
// sound store when it holds the word's "AVA" entry, else the vendor's web sound.

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "net/httpClient.h"
#include "net/vendorService.h"
#include "net/webSound.h"
#include "store/lookup.h"
#include "store/soundDatabase.h"
#include "text/vietnamese.h"

#include <QFileInfo>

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

int runPlay(CliContext& ctx)
{
    const QString out = ctx.takeOption(u"--out"_s);
    const QString word = ctx.takeArgument(u"WORD"_s).trimmed();
    ctx.expectNoMoreArguments();
    if (out.isEmpty())
        throw UsageError(u"Thiếu --out TỆP"_s);
    if (word.isEmpty())
        throw UsageError(u"Thiếu từ cần phát âm"_s);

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
    const VendorService vendor = VendorService::FromSettings();
    if (!vendor.serviceConfigured()) {
        ctx.err() << "Chưa có âm thanh của từ này và chưa đặt địa chỉ dịch vụ (ServiceUrl trong "
                     "Mivo.ini)."
                  << Qt::endl;
        return 1;
    }
    HttpClient http;
    const HttpResult result =
        http.DownloadToFile(QUrl(WebSoundUrl(vendor, u"en"_s, word)), out, {}, LooksLikeMp3);
    if (!result.ok()) {
        ctx.err() << HttpFailureMessage(result.failure) << Qt::endl;
        return 1;
    }
    ctx.out() << "Âm thanh lấy từ dịch vụ: " << out << Qt::endl;
    return 0;
}

const CommandRegistrar playCommand(
    {u"play"_s, u"WORD --out TỆP"_s,
     u"ghi ra tệp âm thanh mà Mivo sẽ phát cho một từ (kho âm thanh, hoặc dịch vụ)"_s, runPlay});

} // namespace
} // namespace mivo::cli
