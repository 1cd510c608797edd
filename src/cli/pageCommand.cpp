// `mivo-cli page WORD`: the complete document the definition window would load
// for a lookup of WORD, so a page can be looked at and saved from a terminal.
// The lookup is the input box's own (LookupController): normalised word, the
// chosen dictionary or all visible ones in order, the base form, then the "did
// you mean" lists, the personal dictionary and the not-found page.

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "config/settings.h"
#include "dispatch/lookupController.h"
#include "render/multiWordPage.h"
#include "render/pageContext.h"
#include "render/pageHead.h"
#include "render/pageLoader.h"
#include "render/resultPage.h"
#include "store/learnedWords.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

int runPage(CliContext& ctx)
{
    const QString dict = ctx.chosenDictionary();
    const QString typed = ctx.takeArgument(u"WORD"_s);
    ctx.expectNoMoreArguments();
    const QString word = NormalizeQuery(typed, DigitEnds::Keep);
    if (word.isEmpty())
        throw UsageError(u"Từ cần tra trống."_s);
    settings::LoadDisplaySettings();
    TNodesDatabase& nodes = ctx.stores().nodes();

    PageContext page;
    page.loadSettings();
    page.selection = dict;
    // The window's own input box is empty after a lookup from the input box
    // (ShowDefinition empties the box before copying it), so the tabs follow
    // the headword.
    page.learnedTotal = LearnedCount(nodes);

    // The input box's lookup, without the history row.
    LookupController lookup(ctx.stores());
    lookup.setVendor(page.vendor);
    lookup.setSelectedDictionary(dict);
    const LookupOutcome result =
        lookup.Lookup({.text = typed, .dictionary = dict, .history = HistoryMode::Skip});
    QString body;
    switch (result.kind) {
    case OutcomeKind::Phrase: {
        if (result.translateFirst) {
            ctx.err() << "Không có trang: cụm từ \"" << word
                      << "\" được dịch máy (UseGoogleTranslate đang bật)." << Qt::endl;
            return 1;
        }
        const UnknownWords& unknown = result.phraseWords;
        MultiWordPageOptions options;
        options.selection = dict;
        options.learnedTotal = page.learnedTotal;
        options.passage = unknown.passage;
        options.themeFolder = page.themeFolder;
        options.vendor = page.vendor;
        body = BuildMultiWordPage(nodes, unknown.words, options);
        break;
    }
    case OutcomeKind::EntryPage:
    case OutcomeKind::ListPage:
        page.entry = result.entry;
        page.resultList = result.isList();
        body = ComposeResultPage(nodes, page);
        break;
    case OutcomeKind::Nothing:
    case OutcomeKind::WebAddress:
        ctx.err() << "Không có trang cho \"" << word << "\"." << Qt::endl;
        return 1;
    }
    ctx.out() << ComposeDocument(PageStyleFromSettings(), body) << '\n';
    ctx.out().flush();
    return 0;
}

const CommandRegistrar pageCommand(
    {u"page"_s, u"WORD [--dict TÊN]"_s,
     u"in trang HTML đầy đủ (phần đầu và nội dung) mà cửa sổ nghĩa sẽ hiện cho từ này"_s, runPage});

} // namespace
} // namespace mivo::cli
