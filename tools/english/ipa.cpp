/*
 * Converts transcriptions into the IPA the dictionary shows, using only static tables and no other
 * shared state. ModernFvdpPhonetic keeps the first variant and rejects text holding letters FVDP
 * never uses. It then rewrites FVDP's old symbols by a greedy scan over a table ordered longest
 * first. DictionaryIpa takes espeak-ng output and moves each stress mark from before its vowel
 * back to the start of the syllable, judged by a vowel test and a set of allowed English onsets.
 */
#include "ipa.h"

#include <QList>
#include <QSet>

#include <utility>

using namespace Qt::StringLiterals;

namespace mivo::english {

namespace {

// FVDP's symbols, longest first at each position: diphthongs before the
// short vowels they start with.
const QList<std::pair<QString, QString>>& fvdpSymbols()
{
    // The first entry that matches at a position wins, so order matters: "ou" comes before "u" so
    // it becomes əʊ rather than "o" plus ʊ, and "dʤ" comes before "ʤ" so it yields one dʒ rather
    // than "d" plus dʒ.
    static const QList<std::pair<QString, QString>> symbols = {
        {u"ɔi"_s, u"ɔɪ"_s}, {u"ei"_s, u"eɪ"_s}, {u"ai"_s, u"aɪ"_s}, {u"au"_s, u"aʊ"_s},
        {u"ou"_s, u"əʊ"_s}, {u"iə"_s, u"ɪə"_s}, {u"uə"_s, u"ʊə"_s}, {u"i:"_s, u"iː"_s},
        {u"u:"_s, u"uː"_s}, {u"ɔ:"_s, u"ɔː"_s}, {u"ɑ:"_s, u"ɑː"_s}, {u"a:"_s, u"ɑː"_s},
        {u"ə:"_s, u"ɜː"_s}, {u"Ỵ:"_s, u"ɑ̃ː"_s}, {u"dʤ"_s, u"dʒ"_s}, {u"tʧ"_s, u"tʃ"_s},
        {u"ʤ"_s, u"dʒ"_s},  {u"ʧ"_s, u"tʃ"_s},  {u"ɳ"_s, u"ŋ"_s},   {u"'"_s, u"ˈ"_s},
        {u","_s, u"ˌ"_s},   {u"i"_s, u"ɪ"_s},   {u"u"_s, u"ʊ"_s},   {u"g"_s, u"ɡ"_s},
        {u":"_s, u"ː"_s},   {u"Ỵ"_s, u"ɑ̃"_s},
    };
    return symbols;
}

// Letters that FVDP's transcriptions never use: their presence means an
// English spelling sits in the phonetic field.
bool isSpelling(const QString& text)
{
    // One such character is enough; "Ỵ" is the only upper-case letter let through, because the
    // table maps it to the nasal vowel.
    for (QChar c : text) {
        if (c == u'c' || c == u'y' || c == u'x' || c == u'q' || c.isDigit() ||
            (c.isUpper() && c != u'Ỵ'))
            return true;
    }
    return false;
}

bool isVowel(QChar c)
{
    static const QString vowels = u"aeiouæɑɒɔəɛɜɪʊʌɐᵻɚɝ"_s;
    return vowels.contains(c);
}

bool isStress(QChar c)
{
    return c == u'ˈ' || c == u'ˌ';
}

// Consonant clusters that may open an English syllable (two or three symbols;
// every single consonant but ŋ may).
bool isOnset(const QString& cluster)
{
    static const QSet<QString> clusters = {
        u"pl"_s,  u"pr"_s,  u"pj"_s,  u"bl"_s,  u"br"_s,  u"bj"_s,  u"tr"_s,  u"tw"_s,
        u"tj"_s,  u"dr"_s,  u"dw"_s,  u"dj"_s,  u"kl"_s,  u"kr"_s,  u"kw"_s,  u"kj"_s,
        u"ɡl"_s,  u"ɡr"_s,  u"ɡw"_s,  u"ɡj"_s,  u"fl"_s,  u"fr"_s,  u"fj"_s,  u"θr"_s,
        u"θw"_s,  u"ʃr"_s,  u"sl"_s,  u"sw"_s,  u"sm"_s,  u"sn"_s,  u"sp"_s,  u"st"_s,
        u"sk"_s,  u"sf"_s,  u"mj"_s,  u"nj"_s,  u"hj"_s,  u"vj"_s,  u"lj"_s,  u"spl"_s,
        u"spr"_s, u"spj"_s, u"str"_s, u"stj"_s, u"skr"_s, u"skw"_s, u"skj"_s,
    };
    // tʃ and dʒ are two QChars each but one consonant, so they are accepted whole before the size
    // test.
    if (cluster == u"tʃ"_s || cluster == u"dʒ"_s)
        return true;
    // Any single consonant opens a syllable except ŋ.
    if (cluster.size() == 1)
        return cluster != u"ŋ"_s;
    return clusters.contains(cluster);
}

} // namespace

QString ModernFvdpPhonetic(const QString& fvdp)
{
    QString t = fvdp.trimmed();
    // One variant: FVDP adds others after ", " or "(Mỹ)".
    for (const QString& cut : {u", "_s, u"(Mỹ)"_s, u",(Mỹ)"_s}) {
        const qsizetype at = t.indexOf(cut);
        if (at > 0)
            t = t.left(at);
    }
    // Trailing commas and blanks left by a cut must go, or the scan below would turn a final ","
    // into a secondary-stress mark ˌ.
    while (t.endsWith(u',') || t.endsWith(u' '))
        t.chop(1);
    if (t.isEmpty() || isSpelling(t))
        return QString();

    QString out;
    qsizetype i = 0;
    // At each position the first matching table entry is written and skipped; a character no entry
    // covers is copied as is. For "kɔ:t", k is copied, "ɔ:" becomes ɔː and t is copied, giving
    // "kɔːt".
    while (i < t.size()) {
        bool matched = false;
        for (const auto& [from, to] : fvdpSymbols()) {
            if (QStringView(t).mid(i).startsWith(from)) {
                out += to;
                i += from.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            out += t.at(i++);
    }
    return out;
}

QString DictionaryIpa(const QString& espeak)
{
    QString t = espeak.trimmed();
    // These replacements run before the scan, so the vowel and onset tests below already see r and
    // ə.
    t.replace(u'ɹ', u'r');
    t.replace(u'ɐ', u'ə');
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!isStress(c)) {
            out += c;
            continue;
        }
        // The consonants written since the last vowel, stress mark or blank.
        qsizetype start = out.size();
        while (start > 0) {
            const QChar p = out.at(start - 1);
            if (isVowel(p) || isStress(p) || p == u'ː' || p.isSpace() || p == u'-')
                break;
            --start;
        }
        qsizetype cut = out.size();
        // Tails are tried from the left, so the first one isOnset accepts is the longest. For
        // "ɛkstɹˈiːm" the run is "kstr": "kstr" is rejected and "str" accepted, giving
        // "ɛkˈstriːm". With an empty run, cut stays at the end and the mark is written where it
        // stood.
        for (qsizetype from = start; from < out.size(); ++from) {
            if (isOnset(out.mid(from))) {
                cut = from;
                break;
            }
        }
        out.insert(cut, c);
    }
    return out;
}

} // namespace mivo::english
