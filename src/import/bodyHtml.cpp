#include "import/bodyHtml.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace mivo {

QString BodyHtml(const ImportEntry& entry)
{
    if (entry.groups.isEmpty()) {
        if (!entry.html.trimmed().isEmpty())
            return SanitizeHtml(entry.html);
        return PlainTextBody(entry.plainText);
    }
    // Some sources put the whole definition on the part-of-speech line
    // ("* trạng ngữ by; because of"); the writer keeps such headings.
    QList<BodyGroup> groups;
    groups.reserve(entry.groups.size());
    for (const ImportGroup& g : entry.groups) {
        BodyGroup& group = groups.emplace_back();
        group.label = g.partOfSpeech;
        for (const ImportMeaning& m : g.meanings) {
            BodyMeaning& meaning = group.meanings.emplace_back();
            meaning.text = m.text;
            for (const ImportExample& e : m.examples)
                meaning.examples.append({e.sentence, e.translation});
        }
    }
    return WriteBody(groups);
}

QString SanitizeHtml(const QString& html)
{
    static const QRegularExpression elements(
        u"<(script|style|iframe|object|embed)\\b[^>]*>.*?</\\1\\s*>|"
        u"<(script|style|iframe|object|embed)\\b[^>]*/?>"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression events(u"\\s+on[a-z]+\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scriptUrl(
        u"(href|src|action)\\s*=\\s*([\"']?)\\s*(java|vb)script:"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(u"<[^>]+>"_s);
    if (!html.contains(u'<'))
        return html;
    QString cleaned = html;
    cleaned.remove(elements);
    // Attributes are only touched inside tags, never in the text between them.
    QString out;
    out.reserve(cleaned.size());
    qsizetype last = 0;
    for (auto it = tags.globalMatch(cleaned); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(cleaned).mid(last, m.capturedStart() - last);
        QString tag = m.captured();
        tag.remove(events);
        tag.replace(scriptUrl, u"\\1=\\2#"_s);
        out += tag;
        last = m.capturedEnd();
    }
    out += QStringView(cleaned).mid(last);
    return out;
}

} // namespace mivo
