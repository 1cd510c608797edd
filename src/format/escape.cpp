/*
 * Character-by-character escapers for HTML text and attributes and for JavaScript string literals.
 */
#include "format/escape.h"

using namespace Qt::StringLiterals;

namespace mivo {

QString HtmlEscape(const QString& text)
{
    QString out;
    // Reserves an eighth more than the input for the few characters that grow into longer
    // sequences.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        case u'\'':
            out += u"&#39;"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString JsStringEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'\'':
            out += u"\\'"_s;
            break;
        case u'"':
            out += u"\\\""_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        default:
            // "</script>" must not end the element and "&..." must not become a
            // character reference when the script sits in an attribute.
            if (u < 0x20 || u == 0x7F || u == u'<' || u == u'>' || u == u'&' || u == 0x2028 ||
                u == 0x2029) {
                out += u"\\u"_s + QString::number(u, 16).rightJustified(4, u'0');
            } else {
                out += c;
            }
        }
    }
    return out;
}

} // namespace mivo
