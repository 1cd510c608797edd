/*
 * Turns the idioms that IdiomMatches finds for a word into a comma-separated run of links. Each
 * link runs a word command through its onclick handler and shows the idiom's body, with tags
 * stripped, as its tooltip.
 */
#include "render/idiomLinks.h"

#include "format/escape.h"
#include "format/pageCommand.h"
#include "render/resultPage.h"
#include "store/idioms.h"
#include "text/textHelpers.h"

using namespace Qt::StringLiterals;

namespace mivo {

QString IdiomLinks(TNodesDatabase& db, const QString& word, int count)
{
    // count only decides whether anything is shown; the number of links is whatever IdiomMatches
    // returns.
    if (word.contains(kDidYouMeanMarker) || count <= 0)
        return QString();
    QStringList links;
    for (const IdiomMatch& m : IdiomMatches(db, word)) {
        const QString command =
            FormatPageCommand(WordCommand(m.title, m.dictionary, WordLoad::FromMemory));
        // The command is escaped for the double-quoted onclick attribute, and body and title are
        // HTML-escaped, so a quote in an idiom cannot end the attribute.
        links.append(u"<a class=\"idiom_text\" href=\"javascript:void(0);\" onclick=\""_s +
                     ShowUrlInAttribute(command, u'"') + u"\" title=\""_s +
                     HtmlEscape(StripTags(m.body)) + u"\">"_s + HtmlEscape(m.title));
    }
    // The separator sits inside each link but the last, as the theme's style expects.
    return links.isEmpty() ? QString() : links.join(u", </a>"_s) + u"</a>"_s;
}

} // namespace mivo
