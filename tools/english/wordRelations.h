#pragma once

#include "wordNet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace mivo::english {

// Related words of one lemma from WordNet, as shown words (blanks, not '_'),
// each once (ignoring case), never the lemma itself, at most limit of them.
// Synonyms: the other words of the lemma's synsets, first senses of every word
// class first. Antonyms: the lexical antonym pointers of the lemma's words.
// Related: similar-to, also-see and verb-group synsets, then the hypernyms of
// the first two senses of each class; words in exclude are left out.
QStringList Synonyms(const WordNet& wn, const QString& lemmaKey, int limit);
QStringList Antonyms(const WordNet& wn, const QString& lemmaKey, int limit);
QStringList Related(const WordNet& wn, const QString& lemmaKey, const QStringList& exclude,
                    int limit);

// Up to limit WordNet examples of the lemma in one word class, in sense order;
// only examples that show the lemma (or an inflection of it).
QStringList ExamplesOf(const WordNet& wn, const QString& lemmaKey, WordClass wordClass, int limit);

// Derivational families: single words joined by derivationally related form
// ("+") and pertainym/derived-from ("\") pointers, closed transitively.
class WordFamilies
{
public:
    void build(const WordNet& wn);

    // Family number of the lemma, -1 when it has no derivational relative.
    int familyOf(const QString& lemmaKey) const { return m_family.value(lemmaKey, -1); }

    // The words of a family for one class, sorted, joined with ", ".
    QString members(int family, WordClass wordClass) const;

private:
    QHash<QString, int> m_family;
    // family -> class -> words
    QList<QList<QStringList>> m_members;
};

} // namespace mivo::english
