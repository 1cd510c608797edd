#pragma once

#include <QList>
#include <QString>

namespace mivo {

class TNodesDatabase;

// What the core-vocabulary browser filters by. Every part is optional.
struct TCommonCondRec
{
    QString text{};    // in the word; words starting with it come first
    QString learned{}; // "r": words marked learned, "c": the others
};

// The texts the core-vocabulary browser shows of one word.
struct TCommonRow
{
    QString rank{}; // place in the list (1 = most frequent)
    QString title{};
    QString learned{}; // "rồi" once learned, else "chưa"
    QString meaning{}; // the first meanings of the word in "AVA", short
};

// The core vocabulary (Vocabulary.commons, attached to the dictionary store),
// most frequent first. Reads go through the dictionary store: the list is
// small and the learned marks are written there too. Statement failures throw
// StoreError.
class TCommonQuery
{
public:
    explicit TCommonQuery(TNodesDatabase& db) : m_db(db) {}

    // RowIDs of the matching words: with a text, the words starting with it
    // first; each group most frequent first.
    QList<qint64> MatchingRowIds(const TCommonCondRec& cond);

    // The texts of one word by RowID; a row that is gone gives empty texts. The
    // meaning is empty when "AVA" is not attached or does not hold the word.
    TCommonRow FetchRow(qint64 rowId);

private:
    TNodesDatabase& m_db;
};

} // namespace mivo
