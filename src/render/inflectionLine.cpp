/*
 * Builds the line that links an entry's headword to the base forms InflectionBases finds for it.
 * Each base becomes a word command loaded from memory in "AVA"; list titles, did-you-mean headings
 * and Vietnamese words get nothing.
 */
#include "render/inflectionLine.h"

#include "format/escape.h"
#include "format/pageCommand.h"
#include "render/resultPage.h"
#include "store/irregularForms.h"
#include "text/vietnamese.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {

QString InflectionLine(TNodesDatabase& db, const TNodeRec& entry)
{
    const QString& title = entry.title;
    // Blank titles, the exhaustive and not-found titles and did-you-mean headings are not
    // headwords, so they get no line.
    if (title.trimmed().isEmpty() || title == kExhaustiveTitle || title == kNotFoundTitle ||
        title.contains(kDidYouMeanMarker) || IsVietnameseText(title, entry.dic_name))
        return QString();
    QStringList links;
    for (const QString& base : InflectionBases(db, title)) {
        const QString command =
            FormatPageCommand(WordCommand(base, u"AVA"_s, WordLoad::FromMemory));
        links.append(u"<a href=\"javascript:void(0);\" onclick=\""_s +
                     ShowUrlInAttribute(command, u'"') + u"\">"_s + HtmlEscape(base) + u"</a>"_s);
    }
    // A word with no listed base gives an empty string rather than an empty div.
    if (links.isEmpty())
        return QString();
    return u"<div class=\"base_form\">Cũng là dạng biến đổi của: "_s + links.join(u", "_s) +
           u"</div>"_s;
}

} // namespace mivo
