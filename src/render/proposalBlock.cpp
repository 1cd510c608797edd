/*
 * Turns one dictionary's search matches into proposal lists: BuildProposalBlock renders them as a
 * collapsible group of links, and ProposalLines renders them as command text. WildcardSearch and
 * FullTextSearch run the store searches and pass their matches to BuildProposalBlock. Every entry
 * becomes a word command that loads through the page file.
 */
#include "render/proposalBlock.h"

#include "format/bodyWriter.h"
#include "format/escape.h"
#include "format/pageCommand.h"

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// An entry of the list: the word command it sends, also shown as its label.
PageCommand proposal(const QString& title, const QString& name)
{
    return WordCommand(title, name, WordLoad::ThroughFile);
}

} // namespace

QString BuildProposalBlock(const TFuzzyTotal& list, const QString& name)
{
    // An empty first title means there are no matches, so no group is opened.
    if (list.isEmpty() || list.first().title.isEmpty())
        return QString();

    QString html = GroupOpening(u"pos_0"_s + name,
                                u"<span class=\"diclikely\">"_s + HtmlEscape(name) + u"</span>"_s) +
                   kBlockOpening;
    for (const TNodeRec& rec : list) {
        if (rec.title.isEmpty())
            break;
        const PageCommand command = proposal(rec.title, name);
        const QString label = HtmlEscape(FormatPageCommand(command));
        // Spaces are dropped so that title and name form one anchor; for example, "ice cream" in
        // "Anh" gives "icecreamAnh".
        QString anchor = rec.title + name;
        anchor.remove(u' ');
        // The onclick value is single-quoted, so the marker form of the command is escaped for ';
        // the label is escaped separately for title and text.
        html += u" <li>"_s + u"<a class=\"fuzzy_link\" name=\""_s + HtmlEscape(anchor) +
                u"\" href=\"javascript:void(0);\" onclick='"_s +
                ShowUrlInAttribute(FormatPageCommand(command, WordApostrophes::Marker), u'\'') +
                u"' title=\""_s + label + u"\">"_s + label + u"</a>"_s + u"</li>"_s;
    }
    return html + kBlockClosing + kGroupClosing;
}

QStringList ProposalLines(const TFuzzyTotal& list, const QString& name)
{
    QStringList lines;
    for (const TNodeRec& rec : list) {
        if (rec.title.isEmpty())
            break;
        lines.append(FormatPageCommand(proposal(rec.title, name)));
    }
    return lines;
}

QString WildcardSearch(TNodesDatabase& db, const QString& text, const QString& name)
{
    return BuildProposalBlock(WildcardMatches(db, text, name), name);
}

std::optional<QString> FullTextSearch(TNodesDatabase& db, const QString& text, const QString& name,
                                      FullTextMethod method)
{
    const std::optional<TFuzzyTotal> found = FullTextMatches(db, text, name, method);
    // No value means the search did not run, as opposed to an empty block for no matches.
    if (!found)
        return std::nullopt;
    return BuildProposalBlock(*found, name);
}

} // namespace mivo
