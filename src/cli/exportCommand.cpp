// The user's words to a flash-card or spreadsheet file, the same file the
// history browser's "Xuất..." writes (see store/vocabularyExport.h).

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "store/vocabularyExport.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

int runExport(CliContext& ctx)
{
    // Flags and the option are taken before the file name; otherwise takeArgument would reject
    // "--history" as an unknown option.
    const bool history = ctx.takeFlag(u"--history"_s);
    const bool learned = ctx.takeFlag(u"--learned"_s);
    const QString filter = ctx.takeOption(u"--filter"_s);
    const QString path = ctx.takeArgument(u"TỆP"_s);
    ctx.expectNoMoreArguments();
    if (path.trimmed().isEmpty())
        throw UsageError(u"Tên tệp trống."_s);
    // Exactly one of the two is required: both or neither is a usage error.
    if (history == learned)
        throw UsageError(u"Chọn một trong hai: --history hoặc --learned."_s);
    if (learned && !filter.isEmpty())
        throw UsageError(u"--filter chỉ dùng với --history."_s);

    Stores& stores = ctx.stores();
    // Only the history export uses the filter, trimmed of surrounding blanks.
    const QList<VocabularyCard> cards =
        history ? HistoryCards(stores.nodes(), stores.histories(), {.fullText = filter.trimmed()})
                : LearnedCards(stores.nodes());
    // The format follows the path; only ExportFormat::Comma is reported as CSV, and any other
    // format is reported as tab-separated.
    const ExportFormat format = ExportFormatFor(path);
    WriteVocabularyFile(path, cards, format);
    // Reports the number of cards written and the absolute path, which resolves a relative TỆP
    // against the current folder.
    ctx.out() << "Đã ghi " << cards.size() << " từ vào " << QFileInfo(path).absoluteFilePath()
              << (format == ExportFormat::Comma ? " (CSV)" : " (tách bằng tab, cho Anki)")
              << Qt::endl;
    return 0;
}

const CommandRegistrar
    exportCommand({u"export"_s, u"--history [--filter CHỮ] | --learned TỆP"_s,
                   u"ghi các từ đã tra (hoặc đã biết) ra tệp thẻ học: .csv tách bằng dấu phẩy, "
                   u"tên khác tách bằng tab cho Anki"_s,
                   runExport});

} // namespace
} // namespace mivo::cli
