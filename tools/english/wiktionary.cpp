/*
 * Parses the English–Vietnamese Wiktionary gloss file, one gloss per line as "headword {pos}
 * (sense) :: translations". The translations are cleaned of tags, links, editors' notes and Han
 * characters. ReadWiktionary groups the glosses by headword in first-seen order, and
 * PartOfSpeechLabel turns a part-of-speech code into a Vietnamese label.
 */
#include "wiktionary.h"

#include "format/partOfSpeech.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace mivo::english {

bool ParseWiktionaryLine(const QString& line, WiktionaryGloss& out)
{
    // The reset comes first because ReadWiktionary reuses one gloss, so a rejected line must leave
    // nothing from the line before.
    out = WiktionaryGloss();
    if (line.startsWith(u'#'))
        return false;
    const qsizetype separator = line.indexOf(u" :: "_s);
    // <= 0 rejects both a missing separator and an empty left side.
    if (separator <= 0)
        return false;
    const QString left = line.left(separator);
    const qsizetype brace = left.indexOf(u" {"_s);
    if (brace <= 0)
        return false;
    const qsizetype braceEnd = left.indexOf(u'}', brace);
    if (braceEnd < 0)
        return false;
    out.headword = left.left(brace).trimmed();
    // For "cat {n} (animal) :: mèo" the headword is "cat", the pos "n" and the sense "animal"; the
    // parentheses are stripped only when they enclose the whole sense.
    out.pos = left.mid(brace + 2, braceEnd - brace - 2).trimmed();
    QString sense = left.mid(braceEnd + 1).trimmed();
    if (sense.startsWith(u'(') && sense.endsWith(u')'))
        sense = sense.mid(1, sense.size() - 2).trimmed();
    out.sense = sense;
    out.translations = CleanTranslations(line.mid(separator + 4));
    // A gloss counts only with a headword and a translation still non-empty after cleaning.
    return !out.headword.isEmpty() && !out.translations.isEmpty();
}

namespace {

// Han characters (Chinese script): the glosses add the characters of
// Sino-Vietnamese words, which a Vietnamese reader does not need.
bool isHan(char32_t c)
{
    // These are the CJK ideograph ranges: Extension A, the unified block, the compatibility block,
    // and planes 2 and 3.
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool holdsHan(QStringView text)
{
    for (char32_t c : text.toUcs4()) {
        if (isHan(c))
            return true;
    }
    return false;
}

QString withoutHan(const QString& text)
{
    QString out;
    for (char32_t c : text.toUcs4()) {
        if (!isHan(c))
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

// "(能力)" goes; "/note/": English notes for editors and Han go, a
// Vietnamese optional word stays as "(word)".
QString withoutNotes(const QString& text)
{
    static const QRegularExpression parenthesised(u"\\s*\\(([^()]*)\\)"_s);
    static const QRegularExpression slashed(u"\\s*/([^/]*)/"_s);
    QString t;
    qsizetype last = 0;
    // The first pass keeps a parenthesised part unless it holds Han. The second turns a slashed
    // note into "(note)" only when it is non-empty, has no Han and holds a non-ASCII character, so
    // an all-ASCII note is dropped.
    for (const QRegularExpressionMatch& m : parenthesised.globalMatch(text)) {
        t += QStringView(text).mid(last, m.capturedStart() - last);
        if (!holdsHan(m.capturedView(1)))
            t += m.capturedView(0);
        last = m.capturedEnd();
    }
    t += QStringView(text).mid(last);

    QString out;
    last = 0;
    for (const QRegularExpressionMatch& m : slashed.globalMatch(t)) {
        out += QStringView(t).mid(last, m.capturedStart() - last);
        const QStringView note = m.capturedView(1).trimmed();
        if (!note.isEmpty() && !holdsHan(note) && !isAscii(note))
            out += u" ("_s + note + u')';
        last = m.capturedEnd();
    }
    out += QStringView(t).mid(last);
    // Han left outside the notes is removed last.
    return withoutHan(out);
}

} // namespace

QString CleanTranslations(const QString& text)
{
    // tags matches one to three lower-case letters in braces, with an optional ")" before the
    // closing brace; links matches bracketed http or https addresses.
    static const QRegularExpression tags(u"\\s*\\{[a-z]{1,3}\\)?\\}"_s);
    static const QRegularExpression links(u"\\s*\\[https?:[^\\]]*\\]"_s);
    static const QRegularExpression spaceComma(u"\\s+,"_s);
    QString t = text;
    t.remove(tags);
    t.remove(links);
    t = withoutNotes(t);
    t = t.simplified();
    // A blank before a comma is removed, so the split below yields clean items.
    t.replace(spaceComma, u","_s);
    // A translation that was only Han characters leaves an empty item.
    QStringList items = t.split(u',');
    for (QString& item : items)
        item = item.trimmed();
    items.removeAll(QString());
    return items.join(u", "_s);
}

QList<WiktionaryEntry> ReadWiktionary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QList<WiktionaryEntry> entries;
    QHash<QString, qsizetype> position;
    // The whole file is read at once, and a trailing CR is stripped so CRLF files parse the same.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    WiktionaryGloss gloss;
    for (const QString& raw : lines) {
        QString line = raw;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!ParseWiktionaryLine(line, gloss))
            continue;
        // position maps each headword to its index, so entries keep first-appearance order, and a
        // repeated headword adds to the same entry even when not adjacent; the match is exact and
        // case-sensitive.
        auto it = position.constFind(gloss.headword);
        if (it == position.cend()) {
            it = position.insert(gloss.headword, entries.size());
            entries.append({gloss.headword, {}});
        }
        entries[*it].glosses.append(gloss);
    }
    return entries;
}

QString PartOfSpeechLabel(const QString& pos)
{
    // A code VietnameseWordClass does not know falls back to "khác".
    const QString label = VietnameseWordClass(pos);
    return label.isEmpty() ? u"khác"_s : label;
}

} // namespace mivo::english
