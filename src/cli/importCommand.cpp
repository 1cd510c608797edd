// mivo-cli import --format F --name NAME SOURCE: a dictionary from another
// format becomes dic/NAME.dic and joins the catalogue.

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "config/mivoError.h"
#include "import/importDictionary.h"
#include "import/importError.h"

#include <QElapsedTimer>

#include <csignal>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

// Kill, Ctrl+C or a closed terminal stop the import between two batches of
// entries, so the writer unwinds and deletes its temporary file. The handler
// resets itself: a second signal ends the process at once (a later import
// removes what that leaves).
void stopOnTermination()
{
    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
}

int runImport(CliContext& ctx)
{
    const QString formatText = ctx.takeOption(u"--format"_s);
    const QString name = ctx.takeOption(u"--name"_s);
    if (formatText.isEmpty())
        throw UsageError(u"Thiếu --format (stardict, dictd, dsl, tab hoặc fvdp)"_s);
    ImportFormat format;
    if (!ParseImportFormat(formatText, format))
        throw UsageError(u"Định dạng không hỗ trợ: "_s + formatText +
                         u" (stardict, dictd, dsl, tab hoặc fvdp)"_s);
    if (name.isEmpty())
        throw UsageError(u"Thiếu --name"_s);
    const QString source = ctx.takeArgument(u"FILE_NGUỒN"_s);
    ctx.expectNoMoreArguments();

    QTextStream& err = ctx.err();
    const bool terminal = isatty(STDERR_FILENO) == 1;
    int shownPercent = -1;
    stopOnTermination();
    const ImportProgress progress = [&](qint64 done, qint64 total, qint64 entries) {
        if (stopRequested)
            throw ImportError(u"Đã dừng nhập từ điển."_s);
        const int percent = total > 0 ? int(done * 100 / total) : 0;
        if (!terminal || percent / 5 == shownPercent / 5)
            return;
        shownPercent = percent;
        err << "\rĐang nhập: " << percent << "% (" << entries << " mục)";
        err.flush();
    };

    try {
        Stores& stores = ctx.stores();
        QElapsedTimer timer;
        timer.start();
        const ImportResult result =
            ImportDictionary(stores.nodes(), format, name, source, progress);
        if (terminal)
            err << '\n';
        ctx.out() << "Đã nhập " << result.entries << " mục vào từ điển \"" << name << "\" ("
                  << result.path << ", " << timer.elapsed() << " ms)." << Qt::endl;
        return 0;
    } catch (const ImportError& e) {
        if (terminal && shownPercent >= 0)
            err << '\n';
        err << "Không nhập được từ điển: " << e.message() << Qt::endl;
    } catch (const std::runtime_error& e) {
        if (terminal && shownPercent >= 0)
            err << '\n';
        err << "Không nhập được từ điển: " << ReportError(e) << Qt::endl;
    }
    return 1;
}

const CommandRegistrar
    importCommand({u"import"_s, u"--format stardict|dictd|dsl|tab|fvdp --name TÊN FILE_NGUỒN"_s,
                   u"nhập một từ điển vào dic/TÊN.dic và thêm vào danh sách từ điển"_s, runImport});

} // namespace
} // namespace mivo::cli
