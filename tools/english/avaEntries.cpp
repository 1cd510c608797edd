#include "avaEntries.h"

#include "ipa.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo::english {

namespace {

// An idiom as one example: the phrase, its meanings joined; the idiom's own
// examples follow it.
BodyMeaning idiomMeaning(const QString& phrase, const QList<FvdpMeaning>& meanings)
{
    QStringList texts;
    QList<BodyExample> examples;
    for (const FvdpMeaning& m : meanings) {
        if (!m.text.isEmpty())
            texts.append(m.text);
        examples.append(m.examples);
    }
    BodyMeaning out;
    out.examples.append({phrase, texts.join(u"; "_s)});
    out.examples.append(examples);
    return out;
}

BodyMeaning bodyMeaning(const FvdpMeaning& m, FvdpSection section)
{
    return {WithoutSectionMarker(m.text, section), QString(), m.examples};
}

// Every meaning and example text of the entries, lower case, for telling
// whether a Wiktionary gloss adds something.
QString fvdpText(const QList<const FvdpEntry*>& entries)
{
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
    return all.toLower();
}

bool addsToFvdp(const WiktionaryGloss& gloss, const QString& fvdpLower)
{
    for (const QString& term : gloss.translations.split(u',', Qt::SkipEmptyParts)) {
        QString t = term.trimmed().toLower();
        // An optional word in parentheses does not make a translation new.
        const qsizetype open = t.indexOf(u'(');
        const qsizetype close = open < 0 ? -1 : t.indexOf(u')', open);
        if (open >= 0)
            t = QString(t.left(open) + (close < 0 ? QString() : t.mid(close + 1))).simplified();
        if (!t.isEmpty() && !fvdpLower.contains(t))
            return true;
    }
    return false;
}

QString idiomTitle(const QString& phrase)
{
    if (phrase.startsWith(u"to "_s) && phrase.size() > 3)
        return phrase.mid(3).trimmed();
    return phrase;
}

bool isSeeAlso(const QString& text)
{
    return text.startsWith(u"(xem)"_s);
}

// "@went /gou/ * xem go": a pointer to another entry, which FVDP gives that
// entry's transcription.
bool isPointer(const FvdpEntry& entry)
{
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
    const bool labelSections = entries.size() > 1;
    QList<BodyGroup> groups;
    BodyGroup idioms{IdiomGroupLabel(), {}};

    // General entries first, in file order, their idioms in one group after them.
    for (const FvdpEntry* e : entries) {
        if (e->section != FvdpSection::General)
            continue;
        for (const FvdpGroup& g : e->groups) {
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
                    it = position.insert(title, out.size());
                    out.append({i.phrase, title, {}});
                    texts.append(QSet<QString>());
                }
                for (const FvdpMeaning& m : i.meanings) {
                    if (texts[*it].contains(m.text) && m.examples.isEmpty())
                        continue;
                    texts[*it].insert(m.text);
                    out[*it].meanings.append(m);
                }
            }
        }
    }
    for (FvdpIdiomEntry& idiom : out) {
        const bool ownMeaning =
            std::any_of(idiom.meanings.cbegin(), idiom.meanings.cend(), [](const FvdpMeaning& m) {
                return !m.text.isEmpty() && !isSeeAlso(m.text);
            });
        if (ownMeaning)
            idiom.meanings.removeIf(
                [](const FvdpMeaning& m) { return isSeeAlso(m.text) && m.examples.isEmpty(); });
    }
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
    QHash<QString, QList<const FvdpEntry*>> fvdpOf;
    for (const FvdpEntry& e : fvdp)
        fvdpOf[e.headword].append(&e);
    QHash<QString, const WiktionaryEntry*> wiktionaryOf;
    for (const WiktionaryEntry& e : wiktionary)
        wiktionaryOf.insert(e.headword, &e);
    QHash<QString, const FvdpIdiomEntry*> idiomOf;
    for (const FvdpIdiomEntry& i : idioms)
        idiomOf.insert(i.title, &i);

    QStringList titles = fvdpOf.keys();
    for (const WiktionaryEntry& e : wiktionary) {
        if (!fvdpOf.contains(e.headword))
            titles.append(e.headword);
    }
    for (const FvdpIdiomEntry& i : idioms) {
        if (!fvdpOf.contains(i.title) && !wiktionaryOf.contains(i.title))
            titles.append(i.title);
    }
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
        if (entries != fvdpOf.cend()) {
            rec.body = FvdpBody(*entries, wikt, idiom);
            for (const FvdpEntry* e : *entries) {
                if (e->section == FvdpSection::General && !e->phonetic.isEmpty() &&
                    !isPointer(*e)) {
                    rec.phonetic = ModernFvdpPhonetic(e->phonetic);
                    if (!rec.phonetic.isEmpty())
                        break;
                }
            }
        } else if (wikt) {
            rec.body = idiom ? FvdpBody({}, wikt, idiom) : AvaBody(*wikt, wn);
        } else {
            rec.body = FvdpIdiomBody(*idiom);
        }

        const QString key = LemmaKey(title);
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

} // namespace mivo::english
