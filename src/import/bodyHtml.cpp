#include "import/bodyHtml.h"

#include "render/escape.h"

#include <QRegularExpression>

#include <algorithm>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

QString meaningBlock(const QList<ImportMeaning>& meanings)
{
    QString out = u"<div class=\"sml\">"_s;
    for (const ImportMeaning& m : meanings) {
        if (!m.text.trimmed().isEmpty())
            out += u"<p>"_s + HtmlEscape(m.text.trimmed()) + u"</p>"_s;
        for (const ImportExample& ex : m.examples) {
            out += u"<div class=\"ex\"><b>"_s + HtmlEscape(ex.sentence.trimmed()) +
                   u"</b> <span>"_s + HtmlEscape(ex.translation.trimmed()) + u"</span></div>"_s;
        }
    }
    return out + u"</div>"_s;
}

} // namespace

QString BodyHtml(const ImportEntry& entry)
{
    if (entry.groups.isEmpty()) {
        if (!entry.html.trimmed().isEmpty())
            return SanitizeHtml(entry.html);
        return PlainTextBody(entry.plainText);
    }
    QString out;
    int number = 0;
    // Some sources put the whole definition on the part-of-speech line
    // ("* trạng ngữ by; because of"): when no group has meanings, the headings
    // are all there is to show, so they stay.
    const bool anyMeanings = std::any_of(entry.groups.cbegin(), entry.groups.cend(),
                                         [](const ImportGroup& g) { return !g.meanings.isEmpty(); });
    for (const ImportGroup& g : entry.groups) {
        const QString label = g.partOfSpeech.trimmed();
        if (g.meanings.isEmpty() && (anyMeanings || label.isEmpty()))
            continue;
        if (label.isEmpty()) {
            out += meaningBlock(g.meanings);
            continue;
        }
        const QString id = u"pos_0"_s + QString::number(number++);
        out += u"<div class=\"svover\" id=\""_s + id + u"\"><div class=\"pos\"><a href=\"#"_s + id +
               u"\" onClick=\"svover('"_s + id + u"');\">"_s + HtmlEscape(label) +
               u"</a></div><div class=\"info\">"_s + meaningBlock(g.meanings) + u"</div></div>"_s;
    }
    return out;
}

QString PlainTextBody(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            lines << u"<p>"_s + HtmlEscape(t) + u"</p>"_s;
    }
    if (lines.isEmpty())
        return QString();
    return u"<div class=\"sml\">"_s + lines.join(u'\n') + u"</div>"_s;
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
