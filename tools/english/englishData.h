#pragma once

#include "wiktionary.h"
#include "wordNet.h"
#include "wordRelations.h"

#include "store/nodeRec.h"

#include <QList>
#include <QSet>
#include <QString>

namespace mivo::english {

// Limits of the "|"-separated lists and of the WordNet examples per group.
inline constexpr int kRelationLimit = 12;
inline constexpr int kAvaExamplesPerGroup = 2;

// The category of the core vocabulary entries.
QString CoreVocabularyCategory();

struct FamilyRow
{
    qint32 link_id = 0;
    QString n, adj, v, adv;
};

// The body of an "AVA" entry from its Wiktionary glosses, grouped by part of
// speech, with up to two WordNet examples per group.
QString AvaBody(const WiktionaryEntry& entry, const WordNet& wn);

struct IdiomRow
{
    QString title;
    QString body;
};

// WordNet collocations (lemmas with '_', written in lower case) that hold one
// of the given single-word headwords (lower case; a few function words do not
// count): every verb, adjective and adverb collocation, and noun collocations
// with a tag count. Body: their definitions.
QList<IdiomRow> MakeIdioms(const WordNet& wn, const QSet<QString>& headwords);

struct IrregularFormRow
{
    QString form; // lower case, blanks for '_'
    QString base; // an AVA title as written
};

// Form → base pairs whose base is an AVA headword (compared in lower case), each
// pair once: first WordNet's exception pairs (noun, verb, adjective, adverb
// lists in that order, so the first row of a form is its most likely base:
// better → good before well), then the regular inflections (WordNet's
// detachment rules, the base a WordNet lemma of the rule's class) of the AVA
// titles and WordNet lemmas of one word, at least 4 letters: shoes → shoe,
// being → be. A base with listed irregular forms of a class gets no regular
// past or comparative of that class (bed is no past of be).
QList<IrregularFormRow> MakeIrregularForms(const WordNet& wn, const QList<TNodeRec>& ava);

QString AnhAnhBody(const WordNet& wn, const QString& lemmaKey);

// Indexes into ava of the count entries with the highest WordNet tag counts
// (only entries with a count, none titled as in leaveOut), most frequent
// first; ties keep ava order.
QList<qsizetype> MostFrequent(const QList<TNodeRec>& ava, const WordNet& wn, int count,
                              const QSet<QString>& leaveOut = {});

} // namespace mivo::english
