// Text helpers from the terminal: what a typed word becomes before lookup.

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

// Takes exactly one TEXT argument, rejects any extra ones, prints NormalizeQuery's result and
// exits 0. runFold below has the same shape with FoldDiacritics.
int runNormalize(CliContext& ctx)
{
    const QString text = ctx.takeArgument(u"TEXT"_s);
    ctx.expectNoMoreArguments();
    ctx.out() << NormalizeQuery(text) << Qt::endl;
    return 0;
}

int runFold(CliContext& ctx)
{
    const QString text = ctx.takeArgument(u"TEXT"_s);
    ctx.expectNoMoreArguments();
    ctx.out() << FoldDiacritics(text) << Qt::endl;
    return 0;
}

// Each entry gives the command name, its argument label, the Vietnamese help line and the handler,
// and is registered through a file-scope CommandRegistrar object.
const CommandRegistrar normalizeCommand({u"normalize"_s, u"TEXT"_s,
                                         u"chuẩn hoá một từ như trước khi tra"_s, runNormalize});
const CommandRegistrar foldCommand({u"fold"_s, u"TEXT"_s, u"bỏ dấu tiếng Việt"_s, runFold});

} // namespace
} // namespace mivo::cli
