/*
 * Builds word lists for one lemma from a loaded WordNet: synonyms, antonyms, other related words,
 * examples, and derivational families. The list functions walk the lemma's synsets in the order
 * given by sensesByRank and pass candidate words through a WordCollector, which converts them to
 * shown form, drops repeats and the lemma itself ignoring case, and stops at the limit.
 * WordFamilies::build needs an already loaded WordNet and must run before familyOf or members; it
 * joins words by union-find over derivational pointers and numbers the groups that result.
 */
#include "wordRelations.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo::english {

namespace {

// Collects shown words once each (ignoring case), never the lemma itself.
class WordCollector
{
public:
    WordCollector(const QString& lemmaKey, int limit) : m_limit(limit)
    {
        // Seeding with the lemma keeps it out of the list, and comparing lower-cased shown forms
        // makes "ice_cream" block "Ice cream".
        m_seen.insert(DisplayWord(lemmaKey).toLower());
    }
    void exclude(const QStringList& words)
    {
        for (const QString& w : words)
            m_seen.insert(w.toLower());
    }
    // A limit of 0 or less counts as full from the start, so nothing is ever added.
    bool full() const { return m_words.size() >= m_limit; }
    void add(const QString& word)
    {
        if (full())
            return;
        const QString shown = DisplayWord(word);
        if (shown.isEmpty() || m_seen.contains(shown.toLower()))
            return;
        m_seen.insert(shown.toLower());
        m_words.append(shown);
    }
    QStringList words() const { return m_words; }

private:
    int m_limit;
    QSet<QString> m_seen;
    QStringList m_words;
};

// The lemma's synsets, first senses of every class first.
QList<int> sensesByRank(const WordNet& wn, const QString& lemmaKey)
{
    // Interleaves the classes by rank: noun senses [5, 9] and verb senses [7] give 5, 7, 9.
    QList<QList<int>> byClass;
    qsizetype longest = 0;
    for (WordClass wc : kWordClasses) {
        byClass.append(wn.senses(lemmaKey, wc));
        longest = std::max(longest, byClass.last().size());
    }
    QList<int> order;
    for (qsizetype rank = 0; rank < longest; ++rank) {
        for (const QList<int>& senses : std::as_const(byClass)) {
            if (rank < senses.size())
                order.append(senses.at(rank));
        }
    }
    return order;
}

// True when the pointer starts at the lemma's word (or at the whole synset).
bool fromLemma(const WordPointer& p, int wordNumber)
{
    // A wordNumber of 0 (lemma not among the words) then matches only semantic pointers.
    return p.source == 0 || p.source == wordNumber;
}

} // namespace

QStringList Synonyms(const WordNet& wn, const QString& lemmaKey, int limit)
{
    WordCollector out(lemmaKey, limit);
    for (int index : sensesByRank(wn, lemmaKey)) {
        for (const QString& w : wn.synsets().at(index).words)
            out.add(w);
        // Checked after each synset; add also refuses words once the list is full.
        if (out.full())
            break;
    }
    return out.words();
}

QStringList Antonyms(const WordNet& wn, const QString& lemmaKey, int limit)
{
    WordCollector out(lemmaKey, limit);
    for (int index : sensesByRank(wn, lemmaKey)) {
        const Synset& s = wn.synsets().at(index);
        const int number = WordNet::wordNumber(s, lemmaKey);
        for (const WordPointer& p : s.pointers) {
            // Only antonym pointers whose source equals the lemma's word number count, so antonyms
            // of the synset's other words are skipped.
            if (p.symbol != u"!"_s || p.target < 0 || p.source != number)
                continue;
            const Synset& t = wn.synsets().at(p.target);
            // The range check ignores a target word of 0 or one beyond the target's word list.
            if (p.targetWord >= 1 && p.targetWord <= t.words.size())
                out.add(t.words.at(p.targetWord - 1));
        }
    }
    return out.words();
}

QStringList Related(const WordNet& wn, const QString& lemmaKey, const QStringList& exclude,
                    int limit)
{
    WordCollector out(lemmaKey, limit);
    out.exclude(exclude);
    const QList<int> senses = sensesByRank(wn, lemmaKey);
    for (int index : senses) {
        const Synset& s = wn.synsets().at(index);
        const int number = WordNet::wordNumber(s, lemmaKey);
        for (const WordPointer& p : s.pointers) {
            // Takes similar-to, also-see and verb-group pointers from the lemma's word or the
            // whole synset. A semantic pointer (target word 0) contributes the target's first
            // word.
            if ((p.symbol != u"&"_s && p.symbol != u"^"_s && p.symbol != u"$"_s) || p.target < 0 ||
                !fromLemma(p, number))
                continue;
            const Synset& t = wn.synsets().at(p.target);
            if (p.targetWord >= 1 && p.targetWord <= t.words.size())
                out.add(t.words.at(p.targetWord - 1));
            else if (!t.words.isEmpty())
                out.add(t.words.first());
        }
    }
    // Hypernyms come after all of the above and are added only while room is left. words.value(0)
    // gives an empty string for an empty synset, and add ignores it.
    for (WordClass wc : kWordClasses) {
        const QList<int> classSenses = wn.senses(lemmaKey, wc);
        for (qsizetype i = 0; i < classSenses.size() && i < 2; ++i) {
            for (const WordPointer& p : wn.synsets().at(classSenses.at(i)).pointers) {
                if ((p.symbol == u"@"_s || p.symbol == u"@i"_s) && p.target >= 0)
                    out.add(wn.synsets().at(p.target).words.value(0));
            }
        }
    }
    return out.words();
}

QStringList ExamplesOf(const WordNet& wn, const QString& lemmaKey, WordClass wordClass, int limit)
{
    // A synset's examples may show another of its words: keep those holding
    // the lemma or an inflection of it (its stem without the last two letters).
    const QString shown = DisplayWord(lemmaKey);
    // "walked" gives the stem "walk", which also matches "walks". Words of four letters or fewer
    // are used whole. The limit is checked before each example, so a limit of 0 returns nothing,
    // and an example already taken from another synset is not repeated.
    const QString stem = shown.size() > 4 ? shown.left(shown.size() - 2) : shown;
    QStringList examples;
    for (int index : wn.senses(lemmaKey, wordClass)) {
        for (const QString& e : wn.synsets().at(index).examples) {
            if (examples.size() >= limit)
                return examples;
            if (e.contains(stem, Qt::CaseInsensitive) && !examples.contains(e))
                examples.append(e);
        }
    }
    return examples;
}

void WordFamilies::build(const WordNet& wn)
{
    m_family.clear();
    m_members.clear();
    // Union-find over the lemma keys of single words.
    QHash<QString, QString> parent;
    // Path halving: each step points x at its grandparent, so later finds get shorter. A key never
    // inserted is its own root.
    const auto find = [&parent](QString x) {
        while (true) {
            const QString p = parent.value(x, x);
            if (p == x)
                return x;
            const QString grand = parent.value(p, p);
            parent.insert(x, grand);
            x = grand;
        }
    };
    // written form and classes of each word met in a derivational pointer
    QHash<QString, QString> written;
    QHash<QString, unsigned> classes;
    // Keys are lower case and written keeps the first spelling met. classes is a bitmask with one
    // bit per class: a word seen as noun and verb holds 0b11.
    const auto note = [&](const QString& word, WordClass wc) {
        const QString key = word.toLower();
        if (!written.contains(key))
            written.insert(key, word);
        classes[key] |= 1u << unsigned(wc);
        return key;
    };
    const QList<Synset>& synsets = wn.synsets();
    for (const Synset& s : synsets) {
        for (const WordPointer& p : s.pointers) {
            // Only '+' and '\' pointers between words are used; a source of 0 marks a semantic
            // pointer with no word.
            if ((p.symbol != u"+"_s && p.symbol != u"\\"_s) || p.source == 0 || p.target < 0)
                continue;
            const Synset& t = synsets.at(p.target);
            if (p.source > s.words.size() || p.targetWord < 1 || p.targetWord > t.words.size())
                continue;
            const QString& from = s.words.at(p.source - 1);
            const QString& to = t.words.at(p.targetWord - 1);
            // Multi-word lemmas (with '_') never join a family.
            if (from.contains(u'_') || to.contains(u'_'))
                continue;
            const QString a = find(note(from, s.wordClass));
            const QString b = find(note(to, t.wordClass));
            // Hangs root a under root b, merging the two sets.
            if (a != b)
                parent.insert(a, b);
        }
    }
    QHash<QString, int> rootNumber;
    QStringList keys = classes.keys();
    // Sorting makes the result repeatable: families are numbered from 0 in the order of their
    // alphabetically first key, and each class list is in key order.
    std::sort(keys.begin(), keys.end());
    for (const QString& key : std::as_const(keys)) {
        const QString root = find(key);
        auto it = rootNumber.constFind(root);
        if (it == rootNumber.cend()) {
            it = rootNumber.insert(root, int(m_members.size()));
            m_members.append(QList<QStringList>(4));
        }
        m_family.insert(key, *it);
        for (WordClass wc : kWordClasses) {
            if (classes.value(key) & (1u << unsigned(wc)))
                m_members[*it][int(wc)].append(written.value(key));
        }
    }
}

QString WordFamilies::members(int family, WordClass wordClass) const
{
    // An out-of-range family gives an empty string.
    if (family < 0 || family >= m_members.size())
        return {};
    const QString words = m_members.at(family).at(int(wordClass)).join(u", "_s);
    // Joining an empty list yields a null string, which is turned into an empty one here.
    return words.isNull() ? u""_s : words; // stored as '' rather than NULL
}

} // namespace mivo::english
