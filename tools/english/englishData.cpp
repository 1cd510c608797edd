#include "englishData.h"

#include "render/bodyWriter.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace mivo::english {

namespace {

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
        return u"danh từ"_s;
    case WordClass::Verb:
        return u"động từ"_s;
    case WordClass::Adjective:
        return u"tính từ"_s;
    case WordClass::Adverb:
        return u"phó từ"_s;
    }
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

QList<TNodeRec> MakeAvaEntries(const QList<WiktionaryEntry>& entries, const WordNet& wn,
                               const WordFamilies& families, QList<FamilyRow>& familyRows)
{
    QList<TNodeRec> out;
    out.reserve(entries.size());
    QHash<int, qint32> linkOfFamily;
    qint32 nid = 0;
    for (const WiktionaryEntry& entry : entries) {
        TNodeRec rec;
        rec.nid = ++nid;
        rec.title = entry.headword;
        rec.body = AvaBody(entry, wn);
        const QString key = LemmaKey(entry.headword);
        if (wn.hasLemma(key)) {
            const QStringList synonyms = Synonyms(wn, key, kRelationLimit);
            rec.synonyms = synonyms.join(u'|');
            rec.antonyms = Antonyms(wn, key, kRelationLimit).join(u'|');
            rec.related = Related(wn, key, synonyms, kRelationLimit).join(u'|');
        }
        const int family = families.familyOf(key);
        if (family >= 0) {
            auto it = linkOfFamily.constFind(family);
            if (it == linkOfFamily.cend()) {
                const qint32 linkId = qint32(familyRows.size()) + 1;
                it = linkOfFamily.insert(family, linkId);
                familyRows.append({linkId, families.members(family, WordClass::Noun),
                                   families.members(family, WordClass::Adjective),
                                   families.members(family, WordClass::Verb),
                                   families.members(family, WordClass::Adverb)});
            }
            rec.link_id = *it;
        }
        out.append(rec);
    }
    return out;
}

QList<IrregularFormRow> MakeIrregularForms(const WordNet& wn, const QList<TNodeRec>& ava)
{
    // A title written in lower case wins over another spelling of it.
    QHash<QString, QString> titles;
    for (const TNodeRec& e : ava) {
        const QString key = e.title.toLower();
        if (e.title == key || !titles.contains(key))
            titles.insert(key, e.title);
    }
    QList<IrregularFormRow> out;
    QSet<QString> seen;
    for (const ExceptionPair& p : wn.exceptions()) {
        const QString form = DisplayWord(p.form).toLower();
        const auto title = titles.constFind(DisplayWord(p.base).toLower());
        if (title == titles.cend() || form == title->toLower())
            continue;
        const QString pair = form + u'\n' + *title;
        if (seen.contains(pair))
            continue;
        seen.insert(pair);
        out.append({form, *title});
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
        if (!lemma.contains(u'_') || wn.writtenForm(lemma) != lemma)
            continue;
        const bool phrase = !wn.senses(lemma, WordClass::Verb).isEmpty() ||
                            !wn.senses(lemma, WordClass::Adjective).isEmpty() ||
                            !wn.senses(lemma, WordClass::Adverb).isEmpty();
        if (!phrase && wn.tagCount(lemma) <= 0)
            continue;
        bool holdsHeadword = false;
        for (const QString& token : lemma.split(separators, Qt::SkipEmptyParts)) {
            if (!functionWords.contains(token) && headwords.contains(token)) {
                holdsHeadword = true;
                break;
            }
        }
        if (!holdsHeadword)
            continue;
        QStringList definitions;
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

QString AnhAnhBody(const WordNet& wn, const QString& lemmaKey)
{
    QList<BodyGroup> groups;
    for (WordClass wc : kWordClasses) {
        BodyGroup group{classLabel(wc), {}};
        for (int index : wn.senses(lemmaKey, wc)) {
            const Synset& s = wn.synsets().at(index);
            QStringList others;
            for (const QString& w : s.words) {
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

QList<qsizetype> MostFrequent(const QList<TNodeRec>& ava, const WordNet& wn, int count)
{
    QList<std::pair<int, qsizetype>> ranked;
    for (qsizetype i = 0; i < ava.size(); ++i) {
        const int tags = wn.tagCount(LemmaKey(ava.at(i).title));
        if (tags > 0)
            ranked.append({tags, i});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<qsizetype> out;
    for (qsizetype i = 0; i < ranked.size() && i < count; ++i)
        out.append(ranked.at(i).second);
    return out;
}

} // namespace mivo::english
