/*
 * Turns entry-body HTML into terminal text. HtmlToPlainText removes script and style blocks, turns
 * br and block-closing tags into newlines, strips the remaining tags, then calls
 * DecodeHtmlEntities and folds whitespace line by line. Decoding runs after tags are removed, so
 * an encoded "&lt;b&gt;" comes out as the literal text "<b>" rather than being stripped.
 */
#include "text/htmlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {

QString DecodeHtmlEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    static const QHash<QString, QString> named{
        {u"amp"_s, u"&"_s},   {u"lt"_s, u"<"_s},   {u"gt"_s, u">"_s},
        {u"quot"_s, u"\""_s}, {u"apos"_s, u"'"_s}, {u"nbsp"_s, QString(QChar(0xA0))},
    };
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // semi is the first ';' after an '&'. For any other character it stays -1, so that
        // character is copied.
        const qsizetype semi = c == u'&' ? text.indexOf(u';', i + 1) : -1;
        // References are short; a lone '&' far from any ';' is plain text.
        if (semi < 0 || semi - i > 10) {
            out += c;
            ++i;
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        QString decoded;
        if (name.startsWith(u'#')) {
            bool ok = false;
            // "#x41" or "#X41" is read as hex and "#65" as decimal; both give 'A'.
            const uint code = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X')
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            // Zero, surrogate code points and values past U+10FFFF leave decoded empty, so the
            // reference is copied as text.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t cp = char32_t(code);
                decoded = QString::fromUcs4(&cp, 1);
            }
        } else {
            decoded = named.value(name);
        }
        // On an unknown or invalid reference only the '&' is copied and scanning resumes at the
        // next character, so the name stays as written.
        if (decoded.isEmpty()) {
            out += c;
            ++i;
        } else {
            out += decoded;
            i = semi + 1;
        }
    }
    return out;
}

QString HtmlToPlainText(const QString& html)
{
    // The lazy .*? with the \1 backreference ends each block at the first close tag of the same
    // name.
    static const QRegularExpression dropped(u"<(script|style)\\b[^>]*>.*?</\\1\\s*>"_s,
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression breaks(u"<br\\s*/?>|</(p|div|li|h[1-6]|tr|ul|ol)\\s*>"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(u"<[^>]*>"_s);

    QString text = html;
    text.remove(dropped);
    // Line breaks stored in bodies are not breaks on a page either.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\n', u' ');
    // This runs after stored newlines have become spaces, so only the markup decides where lines
    // break.
    text.replace(breaks, u"\n"_s);
    text.remove(tags);
    text = DecodeHtmlEntities(text);
    // After decoding, the no-break space that &nbsp; produces becomes an ordinary space.
    text.replace(QChar(0xA0), u' ');

    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        // simplified() trims each line and folds inner blank runs into one space. Empty lines are
        // dropped, so consecutive breaks give a single newline.
        const QString t = line.simplified();
        if (!t.isEmpty())
            lines.append(t);
    }
    return lines.join(u'\n');
}

} // namespace mivo
