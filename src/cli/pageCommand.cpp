// `mivo-cli page WORD`: the complete document the definition window would load
// for a lookup of WORD, so a page can be looked at and saved from a terminal.
// The lookup follows the input box: normalised word, the chosen dictionary or
// all visible ones in order, the base form, then the "did you mean" lists, the
// personal dictionary and the not-found page.

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "config/settings.h"
#include "render/multiWordPage.h"
#include "render/pageContext.h"
#include "render/pageHead.h"
#include "render/pageLoader.h"
#include "render/resultPage.h"
#include "render/specialPages.h"
#include "store/entrySearch.h"
#include "store/learnedWords.h"
#include "store/lookup.h"
#include "store/wordForms.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

const QString kAuto = u"Auto"_s;
const QString kPersonal = u"Cá nhân"_s;

void resolve(TNodesDatabase& nodes, const QString& word, const QString& dict, TNodeRec& entry)
{
    if (dict == kAuto)
        LookupAuto(nodes, word, entry);
    else
        Lookup(nodes, word, dict, entry);
}

enum class PageKind
{
    Entry,
    MultiWord,
    Translation
};

struct LookupOutcome
{
    PageKind kind = PageKind::Entry;
    TNodeRec entry{};
    bool resultList = false;
};

// The headword search of the input box and its fallbacks, up to the page shown.
LookupOutcome lookUp(TNodesDatabase& nodes, const QString& word, const QString& dict,
                     const VendorService& vendor)
{
    LookupOutcome o;
    TNodeRec& e = o.entry;
    resolve(nodes, word, dict, e);
    QString base;
    if (e.isEmpty()) {
        base = BaseForm(nodes, word);
        if (base != word)
            resolve(nodes, base, dict, e);
        if (e.isEmpty()) {
            if (dict == kAuto) {
                o.resultList = AddDidYouMean(nodes, word, dict, e) || o.resultList;
            } else {
                e.body = WildcardSearch(nodes, word, dict);
                o.resultList = true;
            }
            if (e.title.contains(kDidYouMeanMarker))
                e.title = word;
        }
    }
    if (e.isEmpty() || e.body.isEmpty()) {
        // A base form whose words are all missing: the lists for its shorter stems.
        if (e.dic_name != u"karaoke"_s && !base.isEmpty()) {
            for (const int cut : {1, 2}) {
                if (e.body.isEmpty() && base.size() > cut)
                    o.resultList =
                        AddDidYouMean(nodes, base.left(base.size() - cut), dict, e) || o.resultList;
            }
        }
        if (e.dic_name == u"karaoke"_s || !e.body.isEmpty())
            return o;
        if (nodes.IsAttached(kPersonal)) {
            e.body = FullTextSearch(nodes, word, kPersonal).value_or(e.body);
            o.resultList = true;
            e.title = kExhaustiveTitle.toString();
            if (!e.body.isEmpty())
                return o;
        }
        if (HasSpace(word)) {
            o.kind = settings::UseGoogleTranslate() ? PageKind::Translation : PageKind::MultiWord;
            return o;
        }
        e = NotFoundEntry(word, dict, vendor);
        o.resultList = false;
    }
    return o;
}

int runPage(CliContext& ctx)
{
    const QString dict = ctx.chosenDictionary();
    const QString word = NormalizeQuery(ctx.takeArgument(u"WORD"_s));
    ctx.expectNoMoreArguments();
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

    const LookupOutcome outcome = lookUp(nodes, word, dict, page.vendor);
    QString body;
    switch (outcome.kind) {
    case PageKind::Translation:
        ctx.err() << "Không có trang: cụm từ \"" << word
                  << "\" được dịch máy (UseGoogleTranslate đang bật)." << Qt::endl;
        return 1;
    case PageKind::MultiWord: {
        const UnknownWords unknown = CollectUnknownWords(nodes, word, dict);
        MultiWordPageOptions options;
        options.selection = dict;
        options.learnedTotal = page.learnedTotal;
        options.passage = unknown.passage;
        options.themeFolder = page.themeFolder;
        options.vendor = page.vendor;
        body = BuildMultiWordPage(nodes, unknown.words, options);
        break;
    }
    case PageKind::Entry:
        page.entry = outcome.entry;
        page.resultList = outcome.resultList;
        body = ComposeResultPage(nodes, page);
        break;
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
