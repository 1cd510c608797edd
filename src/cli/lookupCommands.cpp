// Lookups from the terminal on the same stores and rules as the input box:
// `lookup` goes through the lookup controller (normalised word, directives, the
// chosen dictionary or all visible ones in order, the base form of an inflected
// word); the searches print their rows.

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "config/dictionaryNames.h"
#include "config/settings.h"
#include "dispatch/lookupController.h"
#include "render/bodyMarkup.h"
#include "render/proposalBlock.h"
#include "store/catalogue.h"
#include "store/entrySearch.h"
#include "store/historiesDatabase.h"
#include "store/lookup.h"
#include "store/wordForms.h"
#include "text/htmlText.h"
#include "text/vietnamese.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

// The dictionaries a search walks: the one chosen, or every visible one.
QStringList searchedDictionaries(const QString& chosen)
{
    if (chosen != kAuto)
        return {chosen};
    QStringList names;
    for (const TDictRec& d : DictionaryList()) {
        if (d.name != kAuto && d.name != u"Vocabulary"_s)
            names.append(d.name);
    }
    return names;
}

QJsonObject toJson(const TNodeRec& e)
{
    return QJsonObject{
        {u"nid"_s, e.nid},
        {u"dict"_s, e.dict},
        {u"dic_name"_s, e.dic_name},
        {u"title"_s, e.title},
        {u"body"_s, e.body},
        {u"original"_s, e.original},
        {u"created"_s, e.created},
        {u"changed"_s, e.changed},
        {u"phonetic"_s, e.phonetic},
        {u"synonyms"_s, e.synonyms},
        {u"antonyms"_s, e.antonyms},
        {u"picture"_s, e.picture},
        {u"has_sound"_s, int(e.has_sound)},
        {u"link_id"_s, e.link_id},
        {u"highlight"_s, e.highlight},
        {u"composer"_s, e.composer},
        {u"related"_s, e.related},
    };
}

// Nothing found is not a fault of the invocation: one line, exit code 1.
int notFound(CliContext& ctx, const QString& text)
{
    ctx.err() << "Không tìm thấy: " << ShownArgument(text) << Qt::endl;
    return 1;
}

int runLookup(CliContext& ctx)
{
    const bool html = ctx.takeFlag(u"--html"_s);
    const bool json = ctx.takeFlag(u"--json"_s);
    // One word needs the main store and the dictionaries up to the one that
    // holds it, nothing else.
    ctx.stores(Stores::Attach::OnDemand);
    const QString dict = ctx.chosenDictionary();
    const QString typed = ctx.takeArgument(u"WORD"_s);
    ctx.expectNoMoreArguments();
    const QString word = NormalizeQuery(typed, DigitEnds::Keep);
    if (word.isEmpty())
        throw UsageError(u"Từ cần tra trống."_s);
    // The input box's lookup, without the history row; a word found nowhere
    // ends there (no lists, no not-found page).
    LookupController lookup(ctx.stores());
    lookup.setSelectedDictionary(dict);
    const LookupOutcome r = lookup.Lookup({.text = typed,
                                           .dictionary = dict,
                                           .trigger = LookupTrigger::Terminal,
                                           .history = HistoryMode::Skip});
    if (r.kind == OutcomeKind::WebAddress) {
        ctx.out() << r.address << Qt::endl;
        return 0;
    }
    TNodeRec entry;
    if (r.kind == OutcomeKind::EntryPage)
        entry = r.entry;
    if (entry.isEmpty())
        return notFound(ctx, word);

    QTextStream& out = ctx.out();
    if (json) {
        out << QString::fromUtf8(QJsonDocument(toJson(entry)).toJson(QJsonDocument::Indented));
    } else {
        out << entry.dic_name << ": " << entry.title << '\n';
        // The column holds page text: the terminal shows it decoded, between the
        // slashes the pages use.
        const QString phonetic = BarePhonetic(entry.phonetic);
        if (!phonetic.isEmpty())
            out << '/' << (html ? phonetic : DecodeHtmlEntities(phonetic)) << "/\n";
        out << (html ? entry.body : BodyPlainText(entry.body)) << '\n';
    }
    out.flush();
    return 0;
}

int runSuggest(CliContext& ctx)
{
    const QString dict = ctx.chosenDictionary();
    const QString prefix = ctx.takeArgument(u"PREFIX"_s);
    ctx.expectNoMoreArguments();
    if (prefix.trimmed().isEmpty())
        throw UsageError(u"Phần đầu từ cần tìm trống."_s);
    const int wanted = settings::AutoTotal();
    QStringList shown;
    for (const QString& name : searchedDictionaries(dict)) {
        for (const QString& title : Suggest(ctx.stores().nodes(), prefix, name)) {
            if (shown.size() >= wanted)
                break;
            if (!title.isEmpty() && !shown.contains(title))
                shown.append(title);
        }
    }
    if (shown.isEmpty())
        return notFound(ctx, prefix);
    for (const QString& title : std::as_const(shown))
        ctx.out() << title << '\n';
    ctx.out().flush();
    return 0;
}

// The rows a search found in one dictionary.
struct Found
{
    QString name;
    TFuzzyTotal rows;
};

// Prints what the searches found as "title|dictionary" lines, or as the
// proposal blocks of the result pages.
int printFound(CliContext& ctx, const QList<Found>& found, bool html, const QString& text)
{
    int printed = 0;
    for (const Found& f : found) {
        if (html) {
            // A dictionary without rows gives no block, not an empty line.
            const QString block = BuildProposalBlock(f.rows, f.name);
            if (!block.isEmpty()) {
                ctx.out() << block << '\n';
                ++printed;
            }
            continue;
        }
        for (const QString& line : ProposalLines(f.rows, f.name)) {
            ctx.out() << line << '\n';
            ++printed;
        }
    }
    ctx.out().flush();
    return printed > 0 ? 0 : notFound(ctx, text);
}

// The searched text, refused when nothing is left of it after normalisation.
QString searchedText(CliContext& ctx)
{
    const QString text = NormalizeQuery(ctx.takeArgument(u"TEXT"_s));
    ctx.expectNoMoreArguments();
    if (text.isEmpty())
        throw UsageError(u"Chuỗi cần tìm trống."_s);
    return text;
}

int runWildcard(CliContext& ctx)
{
    const bool html = ctx.takeFlag(u"--html"_s);
    const QString dict = ctx.chosenDictionary();
    const QString text = searchedText(ctx);
    QList<Found> found;
    for (const QString& name : searchedDictionaries(dict))
        found.append({name, WildcardMatches(ctx.stores().nodes(), text, name)});
    return printFound(ctx, found, html, text);
}

int runFullText(CliContext& ctx)
{
    const bool html = ctx.takeFlag(u"--html"_s);
    const QString dict = ctx.chosenDictionary();
    const QString text = searchedText(ctx);
    QList<Found> found;
    for (const QString& name : searchedDictionaries(dict)) {
        if (std::optional<TFuzzyTotal> rows = FullTextMatches(ctx.stores().nodes(), text, name))
            found.append({name, std::move(*rows)});
    }
    return printFound(ctx, found, html, text);
}

int runBaseForm(CliContext& ctx)
{
    const QString word = NormalizeQuery(ctx.takeArgument(u"WORD"_s));
    ctx.expectNoMoreArguments();
    ctx.out() << BaseForm(ctx.stores().nodes(), word) << Qt::endl;
    return 0;
}

int runHistory(CliContext& ctx)
{
    const QString text = ctx.takeOption(u"--limit"_s, u"20"_s);
    bool ok = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(),
                                             [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Any count past the rows there are lists them all.
    QString digits = text;
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    const qint64 asked = !ok                  ? 0
                         : digits.size() > 18 ? std::numeric_limits<qint64>::max()
                                              : digits.toLongLong(&ok);
    if (!ok || asked < 1)
        throw UsageError(u"--limit cần một số nguyên lớn hơn 0"_s);
    const int limit = int(qMin<qint64>(asked, std::numeric_limits<int>::max()));
    ctx.expectNoMoreArguments();
    const QList<THistoryRec> rows = ctx.stores().histories().NewestRows(limit);
    for (const THistoryRec& r : rows) {
        ctx.out() << r.id << '\t' << r.searched_on << '\t' << r.dic_name << '\t' << r.title << '\t'
                  << r.learned << '\n';
    }
    ctx.out().flush();
    return 0;
}

const CommandRegistrar lookupCommand(
    {u"lookup"_s, u"WORD [--dict TÊN] [--html | --json]"_s,
     u"tra một từ (mọi từ điển đang hiện theo thứ tự, rồi dạng gốc của từ)"_s, runLookup});
const CommandRegistrar suggestCommand({u"suggest"_s, u"PREFIX [--dict TÊN]"_s,
                                       u"các từ bắt đầu bằng PREFIX"_s, runSuggest});
const CommandRegistrar wildcardCommand(
    {u"wildcard"_s, u"TEXT [--dict TÊN] [--html]"_s,
     u"tìm gần đúng: ? một ký tự, * nhiều ký tự, không có thì tìm theo đầu từ"_s, runWildcard});
const CommandRegistrar fulltextCommand({u"fulltext"_s, u"TEXT [--dict TÊN] [--html]"_s,
                                        u"tìm vét cạn trong từ và nghĩa"_s, runFullText});
const CommandRegistrar historyCommand({u"history"_s, u"[--limit N]"_s,
                                       u"các từ đã tra gần đây nhất (mặc định 20)"_s, runHistory});
const CommandRegistrar baseformCommand({u"baseform"_s, u"WORD"_s,
                                        u"dạng gốc của một từ tiếng Anh biến đổi"_s, runBaseForm});

} // namespace
} // namespace mivo::cli
