#pragma once

#include "englishData.h"
#include "fvdpEntries.h"
#include "wiktionary.h"
#include "wordNet.h"
#include "wordRelations.h"

#include "store/nodeRec.h"

#include <QList>
#include <QString>

#include <functional>

namespace mivo::english {

// The label of the group that holds a headword's idioms.
QString IdiomGroupLabel();
// The label of the Wiktionary glosses added behind FVDP's meanings.
QString WiktionaryGroupLabel();

// An idiom of FVDP as a row of the idioms table and the body of its own entry.
struct FvdpIdiomEntry
{
    QString phrase;              // as FVDP writes it: "to take off"
    QString title;               // the headword a learner types: "take off"
    QList<FvdpMeaning> meanings; // of every place the idiom appears, each text once
};

// The body of one headword from its FVDP entries (in file order): the general
// entries' groups first, then the FVDP idiom that is this headword ("to take
// off" for "take off"; idiom may be null) under its phrase, the general
// entries' idioms in one group (each idiom an example: the phrase, then its
// meanings), then each specialist entry under its section label ("Kinh tế",
// ...) when the headword has more than one entry, and last the Wiktionary
// glosses (wiktionary may be null) whose translations say something FVDP's
// text does not.
QString FvdpBody(const QList<const FvdpEntry*>& entries, const WiktionaryEntry* wiktionary,
                 const FvdpIdiomEntry* idiom = nullptr);

// The idioms of the general entries, each title once (compared as written) in
// order of first appearance; the title is the phrase without a leading "to "
// (FVDP's way of writing verb phrases); a "(xem) word" meaning is left out
// when the idiom has a meaning of its own elsewhere.
QList<FvdpIdiomEntry> CollectFvdpIdioms(const QList<FvdpEntry>& fvdp);

// The body of an idiom's entry and of its idioms table row.
QString FvdpIdiomBody(const FvdpIdiomEntry& idiom);

// AVA: one entry per headword of FVDP, of the Wiktionary glosses and per FVDP
// idiom title that is no headword (an idiom that is one goes into that
// headword's body), sorted by headword (case-insensitive, then as
// written), nid 1, 2, .... Bodies from FvdpBody, else AvaBody (Wiktionary
// with WordNet examples), else FvdpIdiomBody. phonetic: FVDP's transcription
// in today's IPA when it has one (ModernFvdpPhonetic) and the entry is more
// than a "xem X" pointer (those carry X's transcription: "@went /gou/"), else
// empty for the caller to fill. synonyms/antonyms/related from WordNet, link_id shared by
// the entries of one derivational family (rows added to familyRows).
QList<TNodeRec> MakeAvaEntries(const QList<FvdpEntry>& fvdp,
                               const QList<WiktionaryEntry>& wiktionary,
                               const QList<FvdpIdiomEntry>& idioms, const WordNet& wn,
                               const WordFamilies& families, QList<FamilyRow>& familyRows);

// Entries for the inflected forms an Auto lookup would otherwise answer in
// English only (shoes, words: WordNet lemmas, hence "Anh Anh" headwords, that
// AVA lacks): one per form of forms whose base is an AVA title and for which
// isEnglishHeadword holds, with the base's body, relations and word family
// (the page's inflection line links to the base), no phonetic and no
// category; nid 0 (the caller numbers). Each form once, its first base.
QList<TNodeRec> MakeFormEntries(const QList<IrregularFormRow>& forms, const QList<TNodeRec>& ava,
                                const std::function<bool(const QString&)>& isEnglishHeadword);

// Sorts by headword (case-insensitive, then as written) and numbers the
// entries 1, 2, ... in that order.
void SortAndNumber(QList<TNodeRec>& entries);

// The label of the group of a phrase's entry made from FVDP's examples.
QString UsageGroupLabel();

// Entries for phrases (WordNet's collocations, "in general", "depend on")
// that AVA lacks but FVDP's examples use: an example that is the phrase
// ("=in general+ thông thường; đại khái") gives a meaning, examples that start
// with it (a leading "to" aside: "=to depend on somebody+ dựa vào ai") are
// shown, at most six, in one group "Cách dùng". Phrases of one word, AVA
// titles (case-insensitive) and phrases no example uses get nothing. In the
// order of phrases, nid 0 (the caller numbers).
QList<TNodeRec> MakePhraseEntries(const QList<FvdpEntry>& fvdp, const QStringList& phrases,
                                  const QList<TNodeRec>& ava);

// The English words of a number from 0 to 1000 ("21" → "twenty-one",
// "100" → "hundred"); empty for other texts.
QString NumberWords(const QString& digits);

// Entries for numbers written in digits (WordNet lemmas such as "1", "50")
// whose English word is an AVA title: the body, relations and family of that
// entry ("50" shows "fifty"). nid 0 (the caller numbers).
QList<TNodeRec> MakeNumberEntries(const QStringList& numbers, const QList<TNodeRec>& ava);

} // namespace mivo::english
