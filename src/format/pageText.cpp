/*
 * Rewrites text for each place a page builder puts it: script strings in event attributes and
 * javascript: hrefs, addresses in double-quoted attributes, and user text shown on a page. Each
 * step builds on the one before it: ScriptInHref runs ScriptInAttribute, which runs
 * JsStringEscape, and IsolatedUserText wraps ShownUserText, which strips bidi controls before
 * HtmlEscape.
 */
#include "format/pageText.h"

#include "format/escape.h"

using namespace Qt::StringLiterals;

namespace mivo {

QString ScriptInAttribute(const QString& text, QChar quote)
{
    QString out = JsStringEscape(text);
    // JsStringEscape leaves no raw & < >; only the quotes can still end the
    // attribute.
    if (quote == u'"')
        out.replace(u'"', u"&quot;"_s);
    else
        out.replace(u'\'', u"&#39;"_s);
    return out;
}

QString ScriptInHref(const QString& text, QChar quote)
{
    QString out = ScriptInAttribute(text, quote);
    return out.replace(u'%', u"\\u0025"_s);
}

QString AddressInAttribute(const QString& url)
{
    QString out;
    out.reserve(url.size());
    for (const QChar c : url) {
        if (c == u'"')
            out += u"%22"_s;
        else if (c == u'<')
            out += u"%3C"_s;
        else if (c == u'>')
            out += u"%3E"_s;
        else
            out += c;
    }
    return out;
}

QString WithoutBidiControls(const QString& text)
{
    QString out = text;
    out.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
               (u >= 0x2066 && u <= 0x2069);
    });
    return out;
}

QString ShownUserText(const QString& text)
{
    return HtmlEscape(WithoutBidiControls(text));
}

QString IsolatedUserText(const QString& text)
{
    return u"<bdi>"_s + ShownUserText(text) + u"</bdi>"_s;
}

} // namespace mivo
