#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace mivo::english {

// Part of speech of a WordNet synset. Adjective satellites ("s") count as
// adjectives here; the flag is kept on the synset.
enum class WordClass : quint8
{
    Noun,
    Verb,
    Adjective,
    Adverb,
};
inline constexpr WordClass kWordClasses[] = {WordClass::Noun, WordClass::Verb, WordClass::Adjective,
                                             WordClass::Adverb};

// One pointer of a data line. source/target are 1-based word numbers inside
// the synsets; both 0 for a semantic pointer (between whole synsets).
struct WordPointer
{
    QString symbol;    // "!", "@", "+", "&", "\\", ...
    int target = -1;   // index into WordNet::synsets()
    quint8 source = 0; // word number in this synset
    quint8 targetWord = 0;
};

struct Synset
{
    quint32 offset = 0;
    WordClass wordClass = WordClass::Noun;
    bool satellite = false;
    QStringList words; // as written in the file ("ice_cream", "Aarhus"), markers removed
    QList<WordPointer> pointers;
    QString definition;
    QStringList examples;
};

// A parsed data line; false when the line is not a synset line (licence
// header, blank, malformed). Pointer targets are left as offsets in
// targetOffsets/targetClasses for the caller to resolve.
struct DataLine
{
    Synset synset;
    QList<quint32> targetOffsets;   // one per pointer
    QList<WordClass> targetClasses; // one per pointer
};
bool ParseDataLine(const QByteArray& line, WordClass fileClass, DataLine& out);

// Splits a WordNet gloss ("definition; \"example\"; \"example\"") into the
// definition and the quoted examples.
void SplitGloss(const QString& gloss, QString& definition, QStringList& examples);

// The lemma key used by the index files: lower case, blanks as '_'.
QString LemmaKey(const QString& word);
// A lemma or word as shown: '_' as blanks.
QString DisplayWord(const QString& word);

// One pair of an exception list (<class>.exc): an irregular form and one of
// its bases, both as written in the file ("went", "go"; '_' for blanks).
struct ExceptionPair
{
    QString form;
    QString base;
    WordClass wordClass = WordClass::Noun;
};

// The pairs of one exception list line ("better good well": two pairs); none
// for a line of fewer than two fields.
QList<ExceptionPair> ParseExceptionLine(QByteArrayView line, WordClass wordClass);

// WordNet 3.0 in the wndb format (data.*, index.*, *.exc, cntlist.rev).
class WordNet
{
public:
    // Reads dir/data.{noun,verb,adj,adv}, dir/index.*, dir/{noun,verb,adj,adv}.exc
    // and dir/cntlist.rev (an exception list or the counts may be missing: no
    // pairs, no counts). Throws std::runtime_error when a data or index file
    // cannot be read.
    void load(const QString& dir);

    // The exception pairs: noun, verb, adjective, adverb lists, each in line order.
    const QList<ExceptionPair>& exceptions() const { return m_exceptions; }

    const QList<Synset>& synsets() const { return m_synsets; }

    // Lemma keys in index order (noun, verb, adjective, adverb files; each
    // lemma once, at its first appearance).
    const QStringList& lemmas() const { return m_lemmaOrder; }
    // Synset indexes of the lemma for one word class, in sense order.
    QList<int> senses(const QString& lemmaKey, WordClass wordClass) const;
    bool hasLemma(const QString& lemmaKey) const { return m_index.contains(lemmaKey); }

    // The word as written in its first synset ("Aarhus" for "aarhus").
    QString writtenForm(const QString& lemmaKey) const;

    // Sum of the tag counts of the lemma's senses (cntlist.rev); 0 when none.
    int tagCount(const QString& lemmaKey) const { return m_tagCounts.value(lemmaKey, 0); }

    // 1-based number of the lemma among the words of the synset; 0 when absent.
    static int wordNumber(const Synset& synset, const QString& lemmaKey);

private:
    void loadIndex(const QString& path, WordClass wordClass);
    void loadCounts(const QString& path);
    void loadExceptions(const QString& path, WordClass wordClass);

    QList<Synset> m_synsets;
    QHash<quint64, int> m_byOffset; // (class << 32 | offset) -> synset index
    struct Senses
    {
        QList<int> byClass[4];
    };
    QHash<QString, Senses> m_index;
    QStringList m_lemmaOrder;
    QHash<QString, int> m_tagCounts;
    QList<ExceptionPair> m_exceptions;
};

} // namespace mivo::english
