/*
 * Writes and reads the body of a redirect entry: the marker followed by the trimmed, escaped
 * target.
 */
#include "store/entryRedirect.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

constexpr QStringView kMarker = u"@@@LINK=";

} // namespace

QString RedirectBody(const QString& target)
{
    // The escape of render/escape.h, which the store cannot include.
    QString escaped;
    // The target is trimmed before escaping, so surrounding spaces never reach the body.
    for (const QChar c : target.trimmed()) {
        switch (c.unicode()) {
        case u'&':
            escaped += u"&amp;"_s;
            break;
        case u'<':
            escaped += u"&lt;"_s;
            break;
        case u'>':
            escaped += u"&gt;"_s;
            break;
        case u'"':
            escaped += u"&quot;"_s;
            break;
        case u'\'':
            escaped += u"&#39;"_s;
            break;
        default:
            escaped += c;
        }
    }
    return kMarker + escaped;
}

QString RedirectTarget(const QString& body)
{
    if (!body.startsWith(kMarker))
        return QString();
    // "&amp;" is undone last: a target written as "&lt;" is stored as "&amp;lt;" and comes back as
    // "&lt;", not as "<".
    return body.mid(kMarker.size())
        .replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&#39;"_s, u"'"_s)
        .replace(u"&amp;"_s, u"&"_s)
        .trimmed();
}

} // namespace mivo
