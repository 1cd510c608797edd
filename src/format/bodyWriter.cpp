/*
 * Writes entry-body markup from groups of meanings and examples, and from plain text or
 * spreadsheet rows, all built from the shared pieces declared in the header. WriteBody wraps each
 * labelled group in a numbered, collapsible div around one block, while block() writes the
 * meanings and examples with every text trimmed and escaped.
 */
#include "format/bodyWriter.h"

#include "format/escape.h"
#include "format/pageText.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

QString plain(const QString& text)
{
    return HtmlEscape(text.trimmed());
}

QString block(const QList<BodyMeaning>& meanings)
{
    QString out = kBlockOpening.toString();
    for (const BodyMeaning& m : meanings) {
        const QString text = m.text.trimmed();
        if (!text.isEmpty()) {
            out += kMeaningOpening + HtmlEscape(text);
            // The hint is dropped when the text is blank, because it sits inside the text's
            // paragraph.
            if (!m.hint.trimmed().isEmpty())
                out += kHintOpening + plain(m.hint) + kHintClosing;
            out += kMeaningClosing;
        }
        // Examples are written even when the meaning's text is blank, so a meaning can be made of
        // examples alone.
        for (const BodyExample& e : m.examples) {
            out += kExampleOpening + plain(e.sentence) + kExampleMiddle + plain(e.translation) +
                   kExampleClosing;
        }
    }
    return out + kBlockClosing;
}

} // namespace

QString GroupId(int number)
{
    // The zero is a fixed prefix, not padding: 3 gives "pos_03" and 12 gives "pos_012".
    return u"pos_0"_s + QString::number(number);
}

QString GroupLabelOpening(const QString& id)
{
    return u"<a href=\"#"_s + HtmlEscape(id) + u"\" onClick=\"svover('"_s +
           ScriptInAttribute(id, u'"') + u"');\">"_s;
}

QString GroupOpening(const QString& id, const QString& labelHtml)
{
    return u"<div class=\"svover\" id=\""_s + HtmlEscape(id) + u"\"><div class=\"pos\">"_s +
           GroupLabelOpening(id) + labelHtml + kGroupLabelClosing + u"<div class=\"info\">"_s;
}

QString WriteBody(const QList<BodyGroup>& groups)
{
    // This is computed first because the skip rule below depends on the whole list: when no group
    // has meanings, the labelled groups stay as bare headings.
    const bool anyMeanings = std::any_of(groups.cbegin(), groups.cend(),
                                         [](const BodyGroup& g) { return !g.meanings.isEmpty(); });
    QString out;
    int number = 0;
    for (const BodyGroup& g : groups) {
        const QString label = g.label.trimmed();
        if (g.meanings.isEmpty() && (anyMeanings || label.isEmpty()))
            continue;
        if (label.isEmpty()) {
            out += block(g.meanings);
            continue;
        }
        // number advances only for labelled groups that are written, so ids stay consecutive;
        // unlabelled blocks and skipped groups take none.
        out +=
            GroupOpening(GroupId(number++), HtmlEscape(label)) + block(g.meanings) + kGroupClosing;
    }
    return out;
}

QString MeaningParagraph(const QString& text)
{
    return kMeaningOpening + plain(text) + kMeaningClosing;
}

QString PlainTextBody(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines << MeaningParagraph(line);
    }
    if (lines.isEmpty())
        return QString();
    return kBlockOpening + lines.join(u'\n') + kBlockClosing;
}

QString SheetRowBody(const QString& meaning, const QString& sample)
{
    QString body = kBlockOpening + kMeaningOpening +
                   HtmlEscape(meaning).replace(u'\n', u"<br />"_s) + kMeaningClosing;
    if (!sample.trimmed().isEmpty()) {
        // Sample lines are escaped but not trimmed, and a blank line inside a non-blank sample
        // still gives an empty example div.
        for (const QString& line : sample.split(u'\n'))
            body += u"<div class=\"ex\">"_s + HtmlEscape(line) + u"</div>"_s;
    }
    return body + kBlockClosing;
}

} // namespace mivo
