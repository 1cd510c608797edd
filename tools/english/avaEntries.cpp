/*
 * Builds the AVA dictionary entries from parsed FVDP entries, Wiktionary glosses and WordNet data.
 * CollectFvdpIdioms runs on the FVDP list first, because its result feeds both FvdpBody and
 * MakeAvaEntries. MakeAvaEntries indexes every source by headword, merges and sorts their titles,
 * picks a body builder for each title, then adds WordNet relations and a shared family link id.
 * MakeFormEntries, MakePhraseEntries and MakeNumberEntries take the finished AVA list and derive
 * extra entries with nid 0, either copied under a new title or built from FVDP examples;
 * SortAndNumber sorts a list and numbers it 1, 2, .... The helpers in the anonymous namespace
 * normalise phrases and test whether a Wiktionary translation is already in FVDP's text.
 */
#include "avaEntries.h"

#include "ipa.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo::english {

namespace {

// An idiom as one example: the phrase, its meanings joined; the idiom's own
// examples follow it.
BodyMeaning idiomMeaning(const QString& phrase, const QList<FvdpMeaning>& meanings)
{
    // Only non-empty meaning texts are joined, but the examples of every meaning are kept, so
    // meanings "a" and "" (with example e1) give the example (phrase, "a") followed by e1.
    QStringList texts;
    QList<BodyExample> examples;
    for (const FvdpMeaning& m : meanings) {
        if (!m.text.isEmpty())
            texts.append(m.text);
        examples.append(m.examples);
    }
    BodyMeaning out;
    // With two meanings "x" and "y" the phrase's translation reads "x; y"; with no texts it stays
    // empty.
    out.examples.append({phrase, texts.join(u"; "_s)});
    out.examples.append(examples);
    return out;
}

BodyMeaning bodyMeaning(const FvdpMeaning& m, FvdpSection section)
{
    // The second field stays empty here; only the Wiktionary group fills it.
    return {WithoutSectionMarker(m.text, section), QString(), m.examples};
}

// Every meaning and example text of the entries, lower case, for telling
// whether a Wiktionary gloss adds something.
QString fvdpText(const QList<const FvdpEntry*>& entries)
{
    // Each text ends with a newline, so a term searched with contains() cannot match across the
    // end of one text and the start of the next.
    QString all;
    const auto add = [&all](const FvdpMeaning& m) {
        all += m.text + u'\n';
        for (const BodyExample& e : m.examples)
            all += e.translation + u'\n';
    };
    for (const FvdpEntry* e : entries) {
        for (const FvdpGroup& g : e->groups) {
            for (const FvdpMeaning& m : g.meanings)
                add(m);
            for (const FvdpIdiom& i : g.idioms) {
                for (const FvdpMeaning& m : i.meanings)
                    add(m);
            }
        }
    }
    // Lowered once here so that addsToFvdp can compare its lower-case terms with plain contains().
    return all.toLower();
}

bool addsToFvdp(const WiktionaryGloss& gloss, const QString& fvdpLower)
{
    // Terms are comma-separated, and the gloss counts as new as soon as one term is missing: for
    // "ăn, uống", FVDP text that holds "ăn" but not "uống" gives true.
    for (const QString& term : gloss.translations.split(u',', Qt::SkipEmptyParts)) {
        QString t = term.trimmed().toLower();
        // An optional word in parentheses does not make a translation new.
        const qsizetype open = t.indexOf(u'(');
        // Only the first parenthesis pair is cut; an unclosed "(" drops everything from it on. "đi
        // (bộ) nhanh" becomes "đi  nhanh", which simplified() turns into "đi nhanh".
        const qsizetype close = open < 0 ? -1 : t.indexOf(u')', open);
        if (open >= 0)
            t = QString(t.left(open) + (close < 0 ? QString() : t.mid(close + 1))).simplified();
        // A term that is empty after the cut, such as "(bộ)", never counts as new. The test is a
        // substring test, so "ăn" counts as known when FVDP has "ăn uống".
        if (!t.isEmpty() && !fvdpLower.contains(t))
            return true;
    }
    return false;
}

// The entry of another headword shown under title: body, relations and
// family; its own transcription, category and clip stay with it.
TNodeRec entryUnder(const QString& title, const TNodeRec& entry)
{
    // The copy keeps body, relations and link_id; nid 0 leaves the numbering to the caller.
    TNodeRec rec = entry;
    rec.nid = 0;
    rec.title = title;
    rec.phonetic.clear();
    rec.dict.clear();
    rec.has_sound = 0;
    return rec;
}

QString idiomTitle(const QString& phrase)
{
    // "to depend on (upon)": the words a learner types, without "to" and
    // the alternatives in parentheses.
    static const QRegularExpression alternatives(u"\\s*\\([^()]*\\)"_s);
    QString t = phrase;
    // The size check keeps a bare "to " as it is instead of reducing it to an empty title.
    if (t.startsWith(u"to "_s) && t.size() > 3)
        t = t.mid(3);
    // Every innermost parenthesised group is removed with its leading spaces, so "depend on
    // (upon)" gives "depend on". A phrase that is only a group falls back to the simplified text.
    const QString plain = QString(t).remove(alternatives).simplified();
    return plain.isEmpty() ? t.simplified() : plain;
}

// An example sentence as a phrase a learner looks up: lower case, without a
// leading "to" and the closing punctuation.
QString phraseKey(const QString& sentence)
{
    // Lower-casing and simplifying come first, so "To depend on somebody." also loses its "to "
    // and gives "depend on somebody".
    QString t = sentence.toLower().simplified();
    if (t.startsWith(u"to "_s))
        t = t.mid(3);
    // Loops so that several closing marks go at once: "really?!" becomes "really".
    while (!t.isEmpty() && (t.endsWith(u'.') || t.endsWith(u'!') || t.endsWith(u'?') ||
                            t.endsWith(u',') || t.endsWith(u';')))
        t.chop(1);
    return t.trimmed();
}

bool isSeeAlso(const QString& text)
{
    return text.startsWith(u"(xem)"_s);
}

// "@went /gou/ * xem go": a pointer to another entry, which FVDP gives that
// entry's transcription.
bool isPointer(const FvdpEntry& entry)
{
    // Every label and meaning must start with "xem ", and there must be no idioms; any keeps an
    // entry with no label or meaning at all from counting as a pointer.
    bool any = false;
    for (const FvdpGroup& g : entry.groups) {
        if (!g.idioms.isEmpty())
            return false;
        if (!g.label.isEmpty()) {
            if (!g.label.startsWith(u"xem "_s))
                return false;
            any = true;
        }
        for (const FvdpMeaning& m : g.meanings) {
            if (!m.text.startsWith(u"xem "_s))
                return false;
            any = true;
        }
    }
    return any;
}

} // namespace

QString IdiomGroupLabel()
{
    return u"Thành ngữ"_s;
}

QString WiktionaryGroupLabel()
{
    return u"Wiktionary"_s;
}

QString FvdpBody(const QList<const FvdpEntry*>& entries, const WiktionaryEntry* wiktionary,
                 const FvdpIdiomEntry* idiom)
{
    // With a single entry, a specialist entry is treated as General, both for its label and for
    // stripping the section marker.
    const bool labelSections = entries.size() > 1;
    QList<BodyGroup> groups;
    // Idioms of all general entries collect here and are appended once, after the headword's own
    // idiom group.
    BodyGroup idioms{IdiomGroupLabel(), {}};

    // General entries first, in file order, their idioms in one group after them.
    for (const FvdpEntry* e : entries) {
        if (e->section != FvdpSection::General)
            continue;
        for (const FvdpGroup& g : e->groups) {
            // A heading that contains a comma and has nothing under it becomes an unlabelled group
            // whose one meaning is the heading text.
            if (g.meanings.isEmpty() && g.idioms.isEmpty() && g.label.contains(u',')) {
                // "* nội động từ, cởi (quần áo)...": the meaning sits on the heading.
                groups.append({QString(), {{g.label, QString(), {}}}});
                continue;
            }
            BodyGroup group{g.label, {}};
            for (const FvdpMeaning& m : g.meanings)
                group.meanings.append(bodyMeaning(m, FvdpSection::General));
            for (const FvdpIdiom& i : g.idioms)
                idioms.meanings.append(idiomMeaning(i.phrase, i.meanings));
            groups.append(group);
        }
    }
    if (idiom) {
        // The group is labelled with FVDP's phrase ("to take off"), not with the title.
        BodyGroup own{idiom->phrase, {}};
        for (const FvdpMeaning& m : idiom->meanings)
            own.meanings.append(bodyMeaning(m, FvdpSection::General));
        groups.append(own);
    }
    if (!idioms.meanings.isEmpty())
        groups.append(idioms);

    // Then the specialist lists, each under its label when there is more than
    // one entry to tell apart.
    for (const FvdpEntry* e : entries) {
        if (e->section == FvdpSection::General)
            continue;
        const FvdpSection section = labelSections ? e->section : FvdpSection::General;
        const QString label = SectionLabel(section);
        for (const FvdpGroup& g : e->groups) {
            BodyGroup group;
            // A section label L and a group label G give "L: G"; when one of them is empty the
            // other stands alone, and both may be empty.
            group.label = label.isEmpty() || g.label.isEmpty() ? (label.isEmpty() ? g.label : label)
                                                               : label + u": "_s + g.label;
            for (const FvdpMeaning& m : g.meanings)
                group.meanings.append(bodyMeaning(m, section));
            for (const FvdpIdiom& i : g.idioms)
                group.meanings.append(idiomMeaning(i.phrase, i.meanings));
            // Groups of one section under one label read as one.
            if (!group.label.isEmpty() && !groups.isEmpty() && groups.last().label == group.label) {
                groups.last().meanings.append(group.meanings);
                continue;
            }
            groups.append(group);
        }
    }

    if (wiktionary) {
        // The own idiom's meaning texts are added because they are shown in this body too; the
        // idiom's examples are not added.
        QString known = fvdpText(entries);
        if (idiom) {
            for (const FvdpMeaning& m : idiom->meanings)
                known += m.text.toLower() + u'\n';
        }
        BodyGroup extra{WiktionaryGroupLabel(), {}};
        for (const WiktionaryGloss& g : wiktionary->glosses) {
            if (addsToFvdp(g, known))
                extra.meanings.append({g.translations, g.sense, {}});
        }
        if (!extra.meanings.isEmpty())
            groups.append(extra);
    }
    return WriteBody(groups);
}

QList<FvdpIdiomEntry> CollectFvdpIdioms(const QList<FvdpEntry>& fvdp)
{
    // position maps a title to its index in out; texts runs parallel to out and holds the meaning
    // texts each idiom already has.
    QList<FvdpIdiomEntry> out;
    QHash<QString, qsizetype> position;
    QList<QSet<QString>> texts;
    for (const FvdpEntry& e : fvdp) {
        if (e.section != FvdpSection::General)
            continue;
        for (const FvdpGroup& g : e.groups) {
            for (const FvdpIdiom& i : g.idioms) {
                if (i.phrase.isEmpty())
                    continue;
                const QString title = idiomTitle(i.phrase);
                auto it = position.constFind(title);
                if (it == position.cend()) {
                    // The first appearance fixes the phrase kept; later phrases with the same
                    // title, such as "to depend on (upon)" after "depend on", only add meanings.
                    it = position.insert(title, out.size());
                    out.append({i.phrase, title, {}});
                    texts.append(QSet<QString>());
                }
                for (const FvdpMeaning& m : i.meanings) {
                    // A repeated text is skipped only when it brings no examples, so a repeat with
                    // examples appears a second time.
                    if (texts[*it].contains(m.text) && m.examples.isEmpty())
                        continue;
                    texts[*it].insert(m.text);
                    out[*it].meanings.append(m);
                }
            }
        }
    }
    for (FvdpIdiomEntry& idiom : out) {
        // "(xem)" meanings without examples are dropped only when another non-empty, non-"(xem)"
        // meaning survives; an idiom made only of pointers keeps them.
        const bool ownMeaning =
            std::any_of(idiom.meanings.cbegin(), idiom.meanings.cend(), [](const FvdpMeaning& m) {
                return !m.text.isEmpty() && !isSeeAlso(m.text);
            });
        if (ownMeaning)
            idiom.meanings.removeIf(
                [](const FvdpMeaning& m) { return isSeeAlso(m.text) && m.examples.isEmpty(); });
    }
    // The removal above always leaves that own meaning, so this drops only idioms that never had
    // any meanings.
    out.removeIf([](const FvdpIdiomEntry& i) { return i.meanings.isEmpty(); });
    return out;
}

QString FvdpIdiomBody(const FvdpIdiomEntry& idiom)
{
    BodyGroup group;
    for (const FvdpMeaning& m : idiom.meanings)
        group.meanings.append({m.text, QString(), m.examples});
    return WriteBody({group});
}

QList<TNodeRec> MakeAvaEntries(const QList<FvdpEntry>& fvdp,
                               const QList<WiktionaryEntry>& wiktionary,
                               const QList<FvdpIdiomEntry>& idioms, const WordNet& wn,
                               const WordFamilies& families, QList<FamilyRow>& familyRows)
{
    // The lists keep FVDP file order per headword and point into fvdp, which must stay unchanged
    // while these pointers are used.
    QHash<QString, QList<const FvdpEntry*>> fvdpOf;
    for (const FvdpEntry& e : fvdp)
        fvdpOf[e.headword].append(&e);
    QHash<QString, const WiktionaryEntry*> wiktionaryOf;
    // insert replaces earlier values, so for a repeated Wiktionary headword the last entry is the
    // one used.
    for (const WiktionaryEntry& e : wiktionary)
        wiktionaryOf.insert(e.headword, &e);
    QHash<QString, const FvdpIdiomEntry*> idiomOf;
    for (const FvdpIdiomEntry& i : idioms)
        idiomOf.insert(i.title, &i);

    // FVDP headwords come first, then Wiktionary headwords FVDP lacks, then idiom titles found in
    // neither; the sort below sets the final order.
    QStringList titles = fvdpOf.keys();
    for (const WiktionaryEntry& e : wiktionary) {
        if (!fvdpOf.contains(e.headword))
            titles.append(e.headword);
    }
    for (const FvdpIdiomEntry& i : idioms) {
        if (!fvdpOf.contains(i.title) && !wiktionaryOf.contains(i.title))
            titles.append(i.title);
    }
    // Case-insensitive first, then by code unit, so "Bill" sorts before "bill".
    std::sort(titles.begin(), titles.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    QList<TNodeRec> out;
    out.reserve(titles.size());
    QHash<int, qint32> linkOfFamily;
    qint32 nid = 0;
    for (const QString& title : std::as_const(titles)) {
        TNodeRec rec;
        rec.nid = ++nid;
        rec.title = title;
        const auto entries = fvdpOf.constFind(title);
        const WiktionaryEntry* wikt = wiktionaryOf.value(title);
        const FvdpIdiomEntry* idiom = idiomOf.value(title);
        // The final else is reached only for a title added from idioms, so idiom is not null
        // there.
        if (entries != fvdpOf.cend()) {
            rec.body = FvdpBody(*entries, wikt, idiom);
            for (const FvdpEntry* e : *entries) {
                // Takes the first general, non-pointer entry whose transcription converts to
                // something non-empty; an empty conversion moves on to the next entry.
                if (e->section == FvdpSection::General && !e->phonetic.isEmpty() &&
                    !isPointer(*e)) {
                    rec.phonetic = ModernFvdpPhonetic(e->phonetic);
                    if (!rec.phonetic.isEmpty())
                        break;
                }
            }
        } else if (wikt) {
            // Without FVDP entries, FvdpBody shows the idiom group and then only the glosses its
            // meanings do not already cover.
            rec.body = idiom ? FvdpBody({}, wikt, idiom) : AvaBody(*wikt, wn);
        } else {
            rec.body = FvdpIdiomBody(*idiom);
        }

        const QString key = LemmaKey(title);
        if (wn.hasLemma(key)) {
            // The synonym list is computed once and passed to Related as well.
            const QStringList synonyms = Synonyms(wn, key, kRelationLimit);
            rec.synonyms = synonyms.join(u'|');
            rec.antonyms = Antonyms(wn, key, kRelationLimit).join(u'|');
            rec.related = Related(wn, key, synonyms, kRelationLimit).join(u'|');
        }
        const int family = families.familyOf(key);
        if (family >= 0) {
            auto it = linkOfFamily.constFind(family);
            if (it == linkOfFamily.cend()) {
                // Ids are 1-based and continue after any rows already in familyRows; each family's
                // row is appended only the first time it is met.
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

QList<TNodeRec> MakeFormEntries(const QList<IrregularFormRow>& forms, const QList<TNodeRec>& ava,
                                const std::function<bool(const QString&)>& isEnglishHeadword)
{
    QHash<QString, qsizetype> titles;
    // An all-lower-case title takes the key over other casings, otherwise the first title wins:
    // for "Bill" then "bill", the key "bill" points to "bill".
    for (qsizetype i = 0; i < ava.size(); ++i) {
        const QString key = ava.at(i).title.toLower();
        if (ava.at(i).title == key || !titles.contains(key))
            titles.insert(key, i);
    }
    QList<TNodeRec> out;
    QSet<QString> done;
    for (const IrregularFormRow& f : forms) {
        // Forms are matched as written against lower-case keys, so only lower-case forms are
        // recognised as existing titles.
        if (done.contains(f.form) || titles.contains(f.form) || !isEnglishHeadword(f.form))
            continue;
        // A form whose base has no entry is skipped without being marked done, so a later row can
        // give it another base.
        const auto base = titles.constFind(f.base.toLower());
        if (base == titles.cend())
            continue;
        done.insert(f.form);
        out.append(entryUnder(f.form, ava.at(*base)));
    }
    return out;
}

void SortAndNumber(QList<TNodeRec>& entries)
{
    // Stable, so titles that compare equal keep their incoming order; the key matches the one in
    // MakeAvaEntries.
    std::stable_sort(entries.begin(), entries.end(), [](const TNodeRec& a, const TNodeRec& b) {
        const int c = a.title.compare(b.title, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.title < b.title;
    });
    qint32 nid = 0;
    for (TNodeRec& e : entries)
        e.nid = ++nid;
}

QString UsageGroupLabel()
{
    return u"Cách dùng"_s;
}

QList<TNodeRec> MakePhraseEntries(const QList<FvdpEntry>& fvdp, const QStringList& phrases,
                                  const QList<TNodeRec>& ava)
{
    QSet<QString> titles;
    for (const TNodeRec& e : ava)
        titles.insert(e.title.toLower());
    QHash<QString, qsizetype> wanted; // phrase (lower case) -> index in phrases
    int longest = 0;
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        const QString key = phrases.at(i).toLower();
        // Skips one-word phrases, AVA titles and repeats (the first index wins); longest is the
        // largest word count, which bounds the prefixes tried.
        if (!key.contains(u' ') || titles.contains(key) || wanted.contains(key))
            continue;
        wanted.insert(key, i);
        longest = std::max(longest, int(key.count(u' ')) + 1);
    }

    struct Found
    {
        QStringList meanings;        // translations of examples that are the phrase
        QList<BodyExample> examples; // examples that start with it
    };
    constexpr int kExamples = 6;
    QHash<qsizetype, Found> found;
    // Tries each prefix of two or more words. For wanted "depend on", the sentence "depend on
    // somebody" matches at n = 1 before its last word, so it becomes an example; the sentence
    // "depend on" alone gives a meaning. One sentence can feed several phrases.
    const auto look = [&](const BodyExample& ex) {
        if (ex.translation.isEmpty())
            return;
        const QString key = phraseKey(ex.sentence);
        const QStringList words = key.split(u' ', Qt::SkipEmptyParts);
        QString prefix;
        for (qsizetype n = 0; n < words.size() && n < longest; ++n) {
            prefix += (n ? u" "_s : QString()) + words.at(n);
            if (n == 0)
                continue;
            const auto it = wanted.constFind(prefix);
            if (it == wanted.cend())
                continue;
            Found& f = found[*it];
            if (n + 1 == words.size()) {
                if (!f.meanings.contains(ex.translation))
                    f.meanings.append(ex.translation);
            } else if (f.examples.size() < kExamples) {
                f.examples.append(ex);
            }
        }
    };
    for (const FvdpEntry& e : fvdp) {
        for (const FvdpGroup& g : e.groups) {
            for (const FvdpMeaning& m : g.meanings) {
                for (const BodyExample& ex : m.examples)
                    look(ex);
            }
            for (const FvdpIdiom& i : g.idioms) {
                for (const FvdpMeaning& m : i.meanings) {
                    for (const BodyExample& ex : m.examples)
                        look(ex);
                }
            }
        }
    }

    QList<TNodeRec> out;
    // Hash order is arbitrary; sorting the phrase indices restores the order of phrases.
    QList<qsizetype> order = found.keys();
    std::sort(order.begin(), order.end());
    for (qsizetype i : std::as_const(order)) {
        const Found& f = found.value(i);
        BodyGroup group{UsageGroupLabel(), {}};
        for (const QString& m : f.meanings)
            group.meanings.append({m, QString(), {}});
        // All examples go into one meaning with empty text.
        if (!f.examples.isEmpty())
            group.meanings.append({QString(), QString(), f.examples});
        TNodeRec rec;
        rec.title = phrases.at(i);
        rec.body = WriteBody({group});
        out.append(rec);
    }
    return out;
}

QString NumberWords(const QString& digits)
{
    static const QStringList small = {u"zero"_s,    u"one"_s,       u"two"_s,      u"three"_s,
                                      u"four"_s,    u"five"_s,      u"six"_s,      u"seven"_s,
                                      u"eight"_s,   u"nine"_s,      u"ten"_s,      u"eleven"_s,
                                      u"twelve"_s,  u"thirteen"_s,  u"fourteen"_s, u"fifteen"_s,
                                      u"sixteen"_s, u"seventeen"_s, u"eighteen"_s, u"nineteen"_s};
    static const QStringList tens = {QString(),   QString(),  u"twenty"_s, u"thirty"_s,
                                     u"forty"_s,  u"fifty"_s, u"sixty"_s,  u"seventy"_s,
                                     u"eighty"_s, u"ninety"_s};
    bool ok = false;
    const int n = digits.toInt(&ok);
    // The first-digit test rejects signs and leading spaces, and the round trip through
    // QString::number rejects leading zeros such as "07".
    if (!ok || digits.isEmpty() || !digits.at(0).isDigit() || n < 0 || n > 1000 ||
        QString::number(n) != digits)
        return QString();
    if (n < 20)
        return small.at(n);
    if (n < 100)
        return tens.at(n / 10) + (n % 10 ? u"-"_s + small.at(n % 10) : QString());
    if (n == 100)
        return u"hundred"_s;
    if (n == 1000)
        return u"thousand"_s;
    return QString();
}

QList<TNodeRec> MakeNumberEntries(const QStringList& numbers, const QList<TNodeRec>& ava)
{
    QHash<QString, qsizetype> titles;
    // Keys are exact titles; a repeated title maps to its last index.
    for (qsizetype i = 0; i < ava.size(); ++i)
        titles.insert(ava.at(i).title, i);
    QList<TNodeRec> out;
    for (const QString& number : numbers) {
        const QString words = NumberWords(number);
        const auto it = titles.constFind(words);
        // "50" becomes "fifty" and is copied under the title "50" only when "fifty" is an AVA
        // title and "50" is not one already.
        if (words.isEmpty() || it == titles.cend() || titles.contains(number))
            continue;
        out.append(entryUnder(number, ava.at(*it)));
    }
    return out;
}

} // namespace mivo::english
