/*
 * Derives dictionary content from WordNet and Wiktionary. AVA bodies come from Wiktionary glosses
 * plus WordNet examples, and Anh Anh bodies from WordNet synsets. Idiom rows come from WordNet
 * collocations, and form-to-base rows from WordNet's exception lists and detachment rules. Entries
 * are also ranked by WordNet tag count. Bodies are assembled as BodyGroup lists and rendered by
 * WriteBody, and wordNetClass decides which Wiktionary groups can receive WordNet examples.
 */
#include "englishData.h"

#include "format/bodyWriter.h"
#include "format/partOfSpeech.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace mivo::english {

namespace {

// "prop" also counts as a noun. Any other tag gives nullopt, so that group gets no WordNet
// examples.
std::optional<WordClass> wordNetClass(const QString& pos)
{
    if (pos == u"n"_s || pos == u"prop"_s)
        return WordClass::Noun;
    if (pos == u"v"_s)
        return WordClass::Verb;
    if (pos == u"adj"_s)
        return WordClass::Adjective;
    if (pos == u"adv"_s)
        return WordClass::Adverb;
    return std::nullopt;
}

QString classLabel(WordClass wc)
{
    switch (wc) {
    case WordClass::Noun:
        return VietnameseWordClass(u"noun"_s);
    case WordClass::Verb:
        return VietnameseWordClass(u"verb"_s);
    case WordClass::Adjective:
        return VietnameseWordClass(u"adjective"_s);
    case WordClass::Adverb:
        return VietnameseWordClass(u"adverb"_s);
    }
    // Reached only for a value outside the four enumerators; the group then has an empty label.
    return {};
}

QList<BodyExample> plainExamples(const QStringList& sentences)
{
    QList<BodyExample> examples;
    for (const QString& s : sentences)
        examples.append({s, QString()});
    return examples;
}

} // namespace

QString CoreVocabularyCategory()
{
    return u"Từ vựng cốt lõi"_s;
}

// Groups follow the order in which each tag first appears, not strict gloss order. Example: tags
// noun, verb, noun give two groups: noun with glosses 1 and 3, then verb with gloss 2. Each gloss
// becomes a meaning with its translations as text and its sense as hint.
QString AvaBody(const WiktionaryEntry& entry, const WordNet& wn)
{
    QList<BodyGroup> groups;
    QStringList order; // Wiktionary tags in order of first appearance
    for (const WiktionaryGloss& g : entry.glosses) {
        qsizetype at = order.indexOf(g.pos);
        if (at < 0) {
            at = order.size();
            order.append(g.pos);
            groups.append({PartOfSpeechLabel(g.pos), {}});
        }
        // order and groups grow in step, so index at names the same group in both.
        groups[at].meanings.append({g.translations, g.sense, {}});
    }
    const QString key = LemmaKey(entry.headword);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const auto wc = wordNetClass(order.at(i));
        if (!wc)
            continue;
        const QStringList examples = ExamplesOf(wn, key, *wc, kAvaExamplesPerGroup);
        if (!examples.isEmpty())
            groups[i].meanings.append({QString(), QString(), plainExamples(examples)});
    }
    return WriteBody(groups);
}

namespace {

// One suffix rule: strip ending, append replacement, and look the result up among WordNet lemmas
// of wordClass.
struct Detachment
{
    WordClass wordClass;
    QStringView ending;
    QStringView replacement;
    bool past; // a past or comparative form: a base with listed irregular forms has none
};

// WordNet's detachment rules of regular inflections.
constexpr Detachment kDetachments[] = {
    {WordClass::Noun, u"s", u"", false},       {WordClass::Noun, u"ses", u"s", false},
    {WordClass::Noun, u"xes", u"x", false},    {WordClass::Noun, u"zes", u"z", false},
    {WordClass::Noun, u"ches", u"ch", false},  {WordClass::Noun, u"shes", u"sh", false},
    {WordClass::Noun, u"men", u"man", false},  {WordClass::Noun, u"ies", u"y", false},
    {WordClass::Verb, u"s", u"", false},       {WordClass::Verb, u"ies", u"y", false},
    {WordClass::Verb, u"es", u"e", false},     {WordClass::Verb, u"es", u"", false},
    {WordClass::Verb, u"ed", u"e", true},      {WordClass::Verb, u"ed", u"", true},
    {WordClass::Verb, u"ing", u"e", false},    {WordClass::Verb, u"ing", u"", false},
    {WordClass::Adjective, u"er", u"", true},  {WordClass::Adjective, u"est", u"", true},
    {WordClass::Adjective, u"er", u"e", true}, {WordClass::Adjective, u"est", u"e", true},
};

// The class sits in the upper 32 bits and is XORed with the word's hash, so the same word under
// two classes gives two keys.
quint64 classKey(WordClass wc, const QString& word)
{
    return (quint64(wc) << 32) ^ qHash(word);
}

} // namespace

// Pairs are produced in this order: exception pairs first, then regular inflections.
QList<IrregularFormRow> MakeIrregularForms(const WordNet& wn, const QList<TNodeRec>& ava)
{
    // A title written in lower case wins over another spelling of it.
    QHash<QString, QString> titles;
    for (const TNodeRec& e : ava) {
        const QString key = e.title.toLower();
        // Example: "Polish" then "polish" maps "polish" to "polish". "polish" then "Polish" keeps
        // "polish". "May" alone stays "May".
        if (e.title == key || !titles.contains(key))
            titles.insert(key, e.title);
    }
    QList<IrregularFormRow> out;
    QSet<QString> seen;
    const auto add = [&](const QString& form, const QString& base) {
        const auto title = titles.constFind(base);
        // A pair is dropped if its base has no AVA title, or if the form equals that title in
        // lower case.
        if (title == titles.cend() || form == title->toLower())
            return;
        // Pairs are deduplicated on form and title joined by a newline. The first occurrence wins,
        // so an exception pair is never repeated by a regular rule.
        const QString pair = form + u'\n' + *title;
        if (seen.contains(pair))
            return;
        seen.insert(pair);
        out.append({form, *title});
    };
    QSet<quint64> irregularBases; // class and base of every listed pair
    // Every exception base is recorded for the past check, even when add drops its pair.
    for (const ExceptionPair& p : wn.exceptions()) {
        const QString base = DisplayWord(p.base).toLower();
        irregularBases.insert(classKey(p.wordClass, base));
        add(DisplayWord(p.form).toLower(), base);
    }

    // Regular inflections that are headwords themselves (AVA titles and WordNet
    // lemmas of one word), so that their pages can point at the base entry.
    QSet<QString> forms;
    for (const QString& lemma : wn.lemmas()) {
        if (!lemma.contains(u'_'))
            forms.insert(lemma);
    }
    for (const TNodeRec& e : ava) {
        if (!e.title.contains(u' '))
            forms.insert(e.title.toLower());
    }
    // Sorted so the row order does not depend on QSet iteration.
    QStringList sorted = forms.values();
    std::sort(sorted.begin(), sorted.end());
    for (const QString& form : std::as_const(sorted)) {
        // Forms under four letters such as "is" or "bed" are never inflections here.
        if (form.size() < 4)
            continue;
        // Every matching rule is tried, so one form can yield rows for several bases; add removes
        // duplicates.
        for (const Detachment& d : kDetachments) {
            if (!form.endsWith(d.ending))
                continue;
            const QString base =
                form.left(form.size() - d.ending.size()) + d.replacement.toString();
            // Example: "being" with "ing"→"" gives "be", kept if "be" has verb senses. A base
            // shorter than two letters is rejected.
            if (base.size() < 2 || wn.senses(base, d.wordClass).isEmpty())
                continue;
            // Example: "baked" → "bake" through "ed"→"e" is dropped if any verb exception pair has
            // "bake" as its base.
            if (d.past && irregularBases.contains(classKey(d.wordClass, base)))
                continue;
            add(form, base);
        }
    }
    return out;
}

QList<IdiomRow> MakeIdioms(const WordNet& wn, const QSet<QString>& headwords)
{
    static const QSet<QString> functionWords = {
        u"a"_s,    u"an"_s,  u"the"_s, u"of"_s, u"to"_s,   u"in"_s, u"on"_s,
        u"for"_s,  u"and"_s, u"or"_s,  u"by"_s, u"with"_s, u"at"_s, u"as"_s,
        u"from"_s, u"be"_s,  u"is"_s,  u"it"_s, u"one"_s,  u"up"_s, u"out"_s,
    };
    static const QRegularExpression separators(u"[_-]"_s);
    QList<IdiomRow> out;
    for (const QString& lemma : wn.lemmas()) {
        // Only collocations whose written form equals the lemma itself.
        if (!lemma.contains(u'_') || wn.writtenForm(lemma) != lemma)
            continue;
        const bool phrase = !wn.senses(lemma, WordClass::Verb).isEmpty() ||
                            !wn.senses(lemma, WordClass::Adjective).isEmpty() ||
                            !wn.senses(lemma, WordClass::Adverb).isEmpty();
        // Verb, adjective and adverb collocations always qualify; noun-only ones need a positive
        // tag count.
        if (!phrase && wn.tagCount(lemma) <= 0)
            continue;
        bool holdsHeadword = false;
        // Example: "take_a_break" splits into take, a and break. "a" never counts, so take or
        // break must be a headword.
        for (const QString& token : lemma.split(separators, Qt::SkipEmptyParts)) {
            if (!functionWords.contains(token) && headwords.contains(token)) {
                holdsHeadword = true;
                break;
            }
        }
        if (!holdsHeadword)
            continue;
        QStringList definitions;
        // Definitions are gathered across classes in kWordClasses order, with duplicates removed,
        // and at most three are written. Numbering appears whenever more than one distinct
        // definition exists, even if only three of five are shown.
        for (WordClass wc : kWordClasses) {
            for (int index : wn.senses(lemma, wc)) {
                const QString& d = wn.synsets().at(index).definition;
                if (!d.isEmpty() && !definitions.contains(d))
                    definitions.append(d);
            }
        }
        QString body;
        for (qsizetype i = 0; i < definitions.size() && i < 3; ++i) {
            if (!body.isEmpty())
                body += u' ';
            const QString number =
                definitions.size() > 1 ? QString::number(i + 1) + u". "_s : QString();
            body += MeaningParagraph(number + definitions.at(i));
        }
        out.append({DisplayWord(lemma), body});
    }
    return out;
}

// One group per class that has senses. Each synset gives its definition as text, up to six of its
// other words as hint, and its examples.
QString AnhAnhBody(const WordNet& wn, const QString& lemmaKey)
{
    QList<BodyGroup> groups;
    for (WordClass wc : kWordClasses) {
        BodyGroup group{classLabel(wc), {}};
        for (int index : wn.senses(lemmaKey, wc)) {
            const Synset& s = wn.synsets().at(index);
            QStringList others;
            for (const QString& w : s.words) {
                // The case-insensitive comparison leaves out the entry's own lemma, and the limit
                // counts only words already kept.
                if (w.compare(lemmaKey, Qt::CaseInsensitive) != 0 && others.size() < 6)
                    others.append(DisplayWord(w));
            }
            group.meanings.append({s.definition, others.join(u", "_s), plainExamples(s.examples)});
        }
        if (!group.meanings.isEmpty())
            groups.append(group);
    }
    return WriteBody(groups);
}

QList<qsizetype> MostFrequent(const QList<TNodeRec>& ava, const WordNet& wn, int count,
                              const QSet<QString>& leaveOut)
{
    QList<std::pair<int, qsizetype>> ranked;
    for (qsizetype i = 0; i < ava.size(); ++i) {
        if (leaveOut.contains(ava.at(i).title))
            continue;
        const int tags = wn.tagCount(LemmaKey(ava.at(i).title));
        if (tags > 0)
            ranked.append({tags, i});
    }
    // A stable sort in descending order keeps ava order among ties. A count of zero or less
    // returns nothing.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<qsizetype> out;
    for (qsizetype i = 0; i < ranked.size() && i < count; ++i)
        out.append(ranked.at(i).second);
    return out;
}

} // namespace mivo::english
