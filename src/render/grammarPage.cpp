/*
 * Builds the page of a grammar lesson. It holds two links to the lesson list, previous/next
 * navigation, the title, an optional picture, the lesson body and a course line. The links run
 * page commands from onclick handlers. GrammarUnitBody shows the title and places the navigation
 * above and below the body only when the unit comes from the "grammar" dictionary.
 */
#include "render/grammarPage.h"

#include "format/escape.h"
#include "format/pageCommand.h"

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

QString unitLink(const QString& title)
{
    const QString command =
        FormatPageCommand(WordCommand(title, u"grammar"_s, WordLoad::KeepChoice));
    const QString shown = HtmlEscape(title);
    // The onclick value is wrapped in single quotes, so ShowUrlInAttribute is given that quote
    // character to escape.
    return u"<span style=\"font-size: 14px;\"><a  href=\"javascript:void(0);\" onclick='"_s +
           ShowUrlInAttribute(command, u'\'') + u"' title=\""_s + shown +
           u"\" class=\"dic notactive grammar\" >"_s + shown + u"</a></span>  "_s;
}

QString listLink(const QString& style, const QString& text)
{
    return u"<a "_s + style + u"href=\"javascript:void(0);\" onclick='"_s +
           ShowUrlInAttribute(FormatPageCommand(KeywordCommand(PageCommandKind::GrammarList)),
                              u'\'') +
           u"' class=\"t grammarinuse\" title=\"Click để chọn bài học - Grammar In Use\">"_s +
           text + u"</a>"_s;
}

} // namespace

QString GrammarNavigation(const QString& previousTitle, const QString& nextTitle)
{
    // A missing neighbour leaves its cell empty, and the other link keeps its side of the 50%
    // split.
    const QString left = previousTitle.isEmpty() ? QString() : unitLink(previousTitle);
    const QString right = nextTitle.isEmpty() ? QString() : unitLink(nextTitle);
    return u"<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" "
           u"class=\"grammarnav\"><tr><td width=\"50%\" align=\"left\">"_s +
           left + u"</td><td width=\"50%\" align=\"right\">"_s + right + u"</td></tr></table>"_s;
}

QString GrammarUnitBody(const GrammarPageParts& parts)
{
    // Room above the links for the search panel floating at the top right.
    QString html = u"<div class=\"grammarunit\" style=\"padding-top: 24px;\">"_s;
    html += listLink(QString(), u"Grammar In Use::Units"_s);
    html += u" "_s + listLink(u"style=\"margin-left: 30px;\" "_s, u"Danh sách bài học"_s);
    // Units from other dictionaries get neither the title nor the navigation, only the list links,
    // picture, body and course line.
    const bool isUnit = parts.unit.dic_name == u"grammar"_s;
    const QString navigation = GrammarNavigation(parts.previousTitle, parts.nextTitle);
    if (isUnit) {
        const QString shown = HtmlEscape(parts.unit.title.trimmed());
        html += navigation + u"<div  class=\"grammartitle t\" title=\""_s + shown + u"\">"_s +
                shown + u"</div>"_s;
    }
    // The picture address is escaped, but the body below is inserted as markup.
    if (!parts.pictureUrl.isEmpty())
        html += u"<img src=\""_s + HtmlEscape(parts.pictureUrl) + u"\" />"_s;
    // The lesson is the course's own markup, like any dictionary body.
    html += u"<div class=\"grammarbody\">"_s + parts.unit.body + u"</div>"_s;
    if (isUnit)
        html += navigation;
    html += u"<p><i>"_s + HtmlEscape(kGrammarCourseLine) + u"</i></p></div>"_s;
    return html;
}

QString GrammarCaption(const QString& title)
{
    // The title goes into the caption as given, without escaping.
    return u"MIVO: "_s + title + u" (Grammar In Use)"_s;
}

} // namespace mivo
