/*
 * Small string utilities built on QString operations. Each function stands alone and none shares
 * state. Most return a new string and leave the argument untouched; SortUnique and CapitalizeWords
 * change their argument in place.
 */
#include "text/textHelpers.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {

QString CollapseSpaces(const QString& text)
{
    QString s = text;
    s.replace(u"  "_s, u" "_s);
    return s.trimmed();
}

QString TidyHyphens(const QString& text)
{
    QString s = CollapseSpaces(text);
    // This runs after CollapseSpaces, so "a  -  b" first becomes "a - b" and then "a-b".
    s.replace(u" - "_s, u"-"_s);
    return s.trimmed();
}

bool HasSpace(const QString& text)
{
    return text.contains(u' ');
}

bool IsNumber(const QString& text)
{
    // A text of only blanks counts as empty here; a blank anywhere else fails the digit test
    // below.
    if (text.trimmed().isEmpty())
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString StripTags(const QString& text)
{
    // The bound keeps a text whose ">" precedes its "<" from looping for ever.
    constexpr int kMaxRounds = 101;
    QString s = text;
    for (int round = 0; round < kMaxRounds; ++round) {
        const qsizetype open = s.indexOf(u'<');
        if (open < 0)
            break;
        // close is searched from the start, not after open. For "a>b<c>" it finds the '>' before
        // the '<', nothing is removed, and the rounds run out unchanged.
        const qsizetype close = s.indexOf(u'>');
        if (close > open)
            s.remove(open, close - open + 1);
    }
    return s;
}

QString UrlEncodeQuery(const QString& text)
{
    // Each pair replaces every occurrence in turn. No escape contains a character that a later
    // pair replaces, so nothing is escaped twice.
    static const std::pair<QString, QString> pairs[] = {
        {u"\r"_s, u"%0D"_s}, {u"!"_s, u"%21"_s}, {u"\""_s, u"%22"_s}, {u"#"_s, u"%23"_s},
        {u"$"_s, u"%24"_s},  {u"&"_s, u"%26"_s}, {u"'"_s, u"%27"_s},  {u"+"_s, u"%2B"_s},
        {u"/"_s, u"%2F"_s},  {u"="_s, u"%3D"_s}, {u"?"_s, u"%3F"_s},  {u"@"_s, u"%40"_s},
    };
    constexpr qsizetype kMaxLength = 2000;

    // "%" goes first so the escapes added below are not escaped again.
    QString s = text;
    s.replace(u"%"_s, u"%25"_s);
    for (const auto& [from, to] : pairs)
        s.replace(from, to);
    // The limit applies to the escaped text, where each escaped character takes three positions.
    return s.left(kMaxLength);
}

bool InList(const QString& text, const QStringList& list)
{
    return list.contains(text, Qt::CaseSensitive);
}

QString ReplaceAllText(const QString& text, const QString& pattern, const QString& replacement)
{
    // QString::replace would insert the replacement between all characters.
    if (pattern.isEmpty())
        return text;
    QString s = text;
    return s.replace(pattern, replacement, Qt::CaseInsensitive);
}

QString ReplaceAllExact(const QString& text, const QString& pattern, const QString& replacement)
{
    if (pattern.isEmpty())
        return text;
    QString s = text;
    return s.replace(pattern, replacement, Qt::CaseSensitive);
}

void SortUnique(QStringList& list)
{
    // Case-sensitive order breaks ties, so the kept spelling does not depend on the
    // order the list came in.
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        // For ["b", "A", "a"] the order is "A", "a", "b" ('A' sorts before 'a' in UTF-16), and the
        // unique step then keeps "A".
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // std::unique keeps the first element of each adjacent run of case-insensitive equals and
    // returns the new logical end; erase drops the tail.
    const auto last = std::unique(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    });
    list.erase(last, list.end());
}

qint64 FileSizeOf(const QString& path)
{
    const QFileInfo info(path);
    // Directories and missing paths both give -1, while an empty file gives 0.
    return info.isFile() ? info.size() : -1;
}

void CapitalizeWords(QString& text)
{
    if (text.size() < 2)
        return;
    // A leading space is not upper-cased; the loop then capitalizes the character after it, so "
    // ab cd" becomes " Ab Cd".
    if (text.at(0) != u' ')
        text[0] = text.at(0).toUpper();
    // The loop stops one short of the end, because it writes to the character after each space.
    for (qsizetype p = 0; p + 1 < text.size(); ++p) {
        if (text.at(p) == u' ')
            text[p + 1] = text.at(p + 1).toUpper();
    }
}

} // namespace mivo
