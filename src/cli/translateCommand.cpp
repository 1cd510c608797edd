// Machine translation from the terminal: the same API call, budget and
// settings as the quick view window.

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "cli/handedCommands.h"
#include "net/httpClient.h"
#include "net/translationClient.h"

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

int runTranslate(CliContext& ctx)
{
    const QString text = ctx.takeArgument(u"TEXT"_s);
    ctx.expectNoMoreArguments();
    HttpClient http;
    TranslationClient client(http);
    const TranslationResult result = client.TranslateText(text);
    if (!result.ok()) {
        ctx.err() << result.message << Qt::endl;
        return 1;
    }
    ctx.out() << result.text << Qt::endl;
    return 0;
}

const CommandRegistrar translateCommand(HandedCommand(u"translate"_s), runTranslate);

} // namespace
} // namespace mivo::cli
