#pragma once

#include "englishData.h"
#include "fvdpEntries.h"
#include "wiktionary.h"
#include "wordNet.h"
#include "wordRelations.h"

#include "store/nodeRec.h"

#include <QList>
#include <QString>

namespace mivo::english {

// The label of the group that holds a headword's idioms.
QString IdiomGroupLabel();
// The label of the Wiktionary glosses added behind FVDP's meanings.
QString WiktionaryGroupLabel();

// The body of one headword from its FVDP entries (in file order): the general
// entries' groups first, their idioms in one group after them (each idiom an
// example: the phrase, then its meanings), then each specialist entry under
// its section label ("Kinh tế", ...) when the headword has more than one entry,
// and last the Wiktionary glosses (wiktionary may be null) whose translations
// say something FVDP's text does not.
QString FvdpBody(const QList<const FvdpEntry*>& entries, const WiktionaryEntry* wiktionary);

// An idiom of FVDP as a row of the idioms table and the body of its own entry.
struct FvdpIdiomEntry
{
    QString phrase;
    QList<FvdpMeaning> meanings; // of every place the idiom appears, each text once
};

// The idioms of the general entries, each phrase once (compared as written) in
// order of first appearance; a "(xem) word" meaning is left out when the idiom
// has a meaning of its own elsewhere.
QList<FvdpIdiomEntry> CollectFvdpIdioms(const QList<FvdpEntry>& fvdp);

// The body of an idiom's entry and of its idioms table row.
QString FvdpIdiomBody(const FvdpIdiomEntry& idiom);

// AVA: one entry per headword of FVDP, of the Wiktionary glosses and per FVDP
// idiom that is no headword, sorted by headword (case-insensitive, then as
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

} // namespace mivo::english
