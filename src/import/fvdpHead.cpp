/*
 * Splits an FVDP head line into headword and phonetic with two regular expressions. The first
 * match takes the text before the first slash pair as headword and its content as phonetic; the
 * variant pass then looks for a parenthesised spelling equal to the headword.
 */
#include "import/fvdpHead.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace mivo {

bool SplitFvdpHead(const QString& head, QString& headword, QString& phonetic)
{
    // The lazy first group stops at the first "/x/" pair, and the third group keeps the rest for
    // the variant search.
    static const QRegularExpression first(u"^([^/]*?)\\s*/([^/]*)/(.*)$"_s);
    static const QRegularExpression variant(u"\\(([^()]*)\\)\\s*/([^/]*)/"_s);
    QString rest = head.trimmed();
    if (rest.startsWith(u'@'))
        rest = rest.mid(1).trimmed();
    headword.clear();
    phonetic.clear();
    const QRegularExpressionMatch m = first.match(rest);
    // Without a slash pair, or with nothing before it, the whole line is the headword and the
    // phonetic stays empty.
    if (!m.hasMatch() || m.captured(1).trimmed().isEmpty()) {
        headword = rest;
        return !headword.isEmpty();
    }
    headword = m.captured(1).trimmed();
    phonetic = m.captured(2).trimmed();
    const QString variants = m.captured(3);
    for (const QRegularExpressionMatch& v : variant.globalMatch(variants)) {
        // The spelling is compared case-insensitively and the first match wins: "@a /x/ (A) /y/"
        // gives phonetic "y".
        if (v.captured(1).trimmed().compare(headword, Qt::CaseInsensitive) == 0) {
            phonetic = v.captured(2).trimmed();
            break;
        }
    }
    return true;
}

} // namespace mivo
