/*
 * Renders part-of-speech groups as HTML. Each group with meanings becomes an "svover" div whose
 * label links to its own id and calls svover with that id. Inside, each meaning becomes an "sml"
 * block and each example an "ex" block. Every plain text goes through Html first.
 */
#include "bodyMarkup.h"

using namespace Qt::StringLiterals;

namespace mivo::english {

QString Html(const QString& text)
{
    return text.toHtmlEscaped();
}

QString BuildBody(const QList<PosGroup>& groups)
{
    QString body;
    int number = 0;
    for (const PosGroup& group : groups) {
        if (group.meanings.isEmpty())
            continue;
        // Only written groups are counted, so a skipped empty group leaves no gap. The fixed
        // prefix already holds a zero: the first group is "pos_00", the tenth "pos_09" and the
        // eleventh "pos_010".
        const QString id = u"pos_0"_s + QString::number(number++);
        body += u"<div class=\"svover\" id=\""_s + id + u"\"><div class=\"pos\"><a href=\"#"_s +
                id + u"\" onClick=\"svover('"_s + id + u"');\">"_s + Html(group.label) +
                u"</a></div><div class=\"info\">"_s;
        for (const Meaning& m : group.meanings) {
            body += u"<div class=\"sml\">"_s;
            if (!m.text.isEmpty()) {
                body += u"<p>"_s + Html(m.text);
                if (!m.hint.isEmpty())
                    body += u" <i>("_s + Html(m.hint) + u")</i>"_s;
                body += u"</p>"_s;
            }
            for (const Example& e : m.examples)
                body += u"<div class=\"ex\"><b>"_s + Html(e.sentence) + u"</b> <span>"_s +
                        Html(e.translation) + u"</span></div>"_s;
            body += u"</div>"_s;
        }
        body += u"</div></div>"_s;
    }
    return body;
}

} // namespace mivo::english
