// mivo-cli import --format F --name NAME SOURCE: a dictionary from another
// format becomes dic/NAME.dic and joins the catalogue.
// mivo-cli import --format xls|xlsx|ods FILE: a workbook's words go into the
// personal dictionary "Cá nhân", as the dictionary manager imports them.

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "cli/handedCommands.h"
#include "config/mivoError.h"
#include "import/importDictionary.h"
#include "import/importError.h"
#include "import/sheetImport.h"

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

// Messages end their lines with "\n\r" as the windows show them.
QString terminalText(const QString& message)
{
    return QString(message).replace(u"\n\r"_s, u"\n"_s);
}

// Sheets left out go to standard error; the row counter is rewritten in place
// on a terminal.
class TerminalSheetObserver : public SheetImportObserver
{
public:
    TerminalSheetObserver(QTextStream& err, bool terminal) : m_err(err), m_terminal(terminal) {}

    void progress(const SheetImportReport& report) override
    {
        if (stopRequested)
            throw ImportError(u"Đã dừng nhập. Từ điển \"Cá nhân\" không thay đổi."_s);
        if (!m_terminal)
            return;
        m_err << "\rSheet \"" << report.sheet << "\": đang xử lý dòng " << report.row << "/"
              << report.rowCount << " - Từ mới: " << report.newWords
              << ", từ bị trùng: " << report.existingWords << "   ";
        m_err.flush();
        m_lineOpen = true;
    }

    void sheetSkipped(const QString&, const QString& message, bool) override
    {
        endLine();
        m_err << terminalText(message) << Qt::endl;
    }

    void endLine()
    {
        if (m_lineOpen)
            m_err << '\n';
        m_lineOpen = false;
    }

private:
    QTextStream& m_err;
    bool m_terminal;
    bool m_lineOpen = false;
};

int runWorkbookImport(CliContext& ctx, WorkbookFormat format)
{
    const QString source = ctx.takeArgument(u"FILE"_s);
    ctx.expectNoMoreArguments();
    QTextStream& err = ctx.err();
    TerminalSheetObserver observer(err, isatty(STDERR_FILENO) == 1);
    stopOnTermination();
    try {
        Stores& stores = ctx.stores();
        const SheetImportResult result = ImportWorkbook(stores.nodes(), format, source, &observer);
        observer.endLine();
        // Every sheet left out: nothing was imported, which is no success.
        if (result.importedSheets == 0) {
            err << "Không có sheet nào nhập được. Từ điển \"Cá nhân\" không thay đổi." << Qt::endl;
            return 1;
        }
        ctx.out() << "Quá trình xử lý hoàn tất." << Qt::endl
                  << "Từ mới: " << result.newWords << Qt::endl
                  << "Từ bị trùng (và được cập nhật dữ liệu): " << result.existingWords << Qt::endl;
        return 0;
    } catch (const ImportError& e) {
        observer.endLine();
        err << terminalText(e.message()) << Qt::endl;
    } catch (const std::runtime_error& e) {
        observer.endLine();
        err << "Không nhập được dữ liệu vào từ điển \"Cá nhân\": " << ReportError(e) << Qt::endl;
    }
    return 1;
}

int runImport(CliContext& ctx)
{
    const QString formatText = ctx.takeOption(u"--format"_s);
    const QString name = ctx.takeOption(u"--name"_s);
    ImportOptions options;
    options.regCode = ctx.takeOption(u"--regcode"_s);
    options.userId = ctx.takeOption(u"--email"_s);
    if (formatText.isEmpty())
        throw UsageError(
            u"Thiếu --format (stardict, dictd, dsl, tab, fvdp, mdict, xls, xlsx hoặc ods)"_s);
    const bool registration = !options.regCode.isEmpty() || !options.userId.isEmpty();
    if (registration && formatText != u"mdict"_s)
        throw UsageError(u"--regcode và --email chỉ dùng với --format mdict"_s);
    WorkbookFormat workbook;
    if (ParseWorkbookFormat(formatText, workbook)) {
        if (!name.isEmpty())
            throw UsageError(u"Bảng tính được nhập vào từ điển \"Cá nhân\": không dùng --name"_s);
        return runWorkbookImport(ctx, workbook);
    }
    ImportFormat format;
    if (!ParseImportFormat(formatText, format))
        throw UsageError(u"Định dạng không hỗ trợ: "_s + formatText +
                         u" (stardict, dictd, dsl, tab, fvdp, mdict, xls, xlsx hoặc ods)"_s);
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
            ImportDictionary(stores.nodes(), format, name, source, progress, options);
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

const CommandRegistrar importCommand(HandedCommand(u"import"_s), runImport);

} // namespace
} // namespace mivo::cli
