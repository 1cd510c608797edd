#pragma once

#include <QString>
#include <QStringList>

namespace mivo {

class THistoriesDatabase;
class TNodesDatabase;

// One row of Learned.words.
struct TVocabulary
{
    qint32 id = 0;
    QString dic_name{};
    QString title{};
    QString learned_on{}; // "yyyy-mm-dd hh:nn:ss", local time
    QString user{};
    QString note{};
};

// Learned words live in Learned.words (attached as Learned), once per title and
// dictionary; the core vocabulary list in Vocabulary.commons. Statement
// failures throw StoreError unless stated otherwise.

// True when title is learned in dictName.
bool IsLearned(TNodesDatabase& db, const QString& title, const QString& dictName);
// Every learned title, newest first; a title learned in two dictionaries twice.
QStringList LearnedTitles(TNodesDatabase& db);
// Number of learned rows (the user's vocabulary total); 0 when none.
int LearnedCount(TNodesDatabase& db);

// Marks rec.title learned in the current dictionary, or in "AVA" while that is
// "Auto" (rec.dic_name is not used). An already learned word is not written
// again. True on success.
bool AddLearned(TNodesDatabase& db, const TVocabulary& rec);
// Deletes rec.title learned in rec.dic_name. True when the delete ran, also when
// nothing matched; false (no exception) when it failed.
bool RemoveLearned(TNodesDatabase& db, const TVocabulary& rec);
// Marks a core-vocabulary word learned.
void MarkCommonLearned(TNodesDatabase& db, const QString& title);
// Marks a core-vocabulary word as not learned (learned '', as shipped).
void MarkCommonUnlearned(TNodesDatabase& db, const QString& title);

// The main window's "known" / "not known" commands: the learned-word change
// above, then the learned state of every history row of that title.
bool MarkKnown(TNodesDatabase& db, THistoriesDatabase& histories, const TVocabulary& rec);
bool MarkUnknown(TNodesDatabase& db, THistoriesDatabase& histories, const TVocabulary& rec);

} // namespace mivo
