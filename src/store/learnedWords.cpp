/*
 * Reads and writes the learned-word list in Learned.words and the learned flag of
 * Vocabulary.commons, and pairs a learned-word change with the learned state of the history rows.
 * Rows are told apart by title and dictionary name. AddLearned works out the dictionary from the
 * current one, but RemoveLearned takes it from the record, so a caller that removes a word must
 * fill rec.dic_name.
 */
#include "store/learnedWords.h"

#include "config/dictionaryNames.h"
#include "platform/userName.h"
#include "store/historiesDatabase.h"
#include "store/nodesDatabase.h"
#include "text/dateText.h"

using namespace Qt::StringLiterals;

namespace mivo {

bool IsLearned(TNodesDatabase& db, const QString& title, const QString& dictName)
{
    const QString id =
        db.QueryValue(u"SELECT id FROM Learned.words WHERE title = ? AND dic_name = ? LIMIT 1"_s,
                      {title, dictName});
    // No row gives an empty text and reads as false; an id of 0 also reads as false.
    return !id.isEmpty() && id.toLongLong() != 0;
}

QStringList LearnedTitles(TNodesDatabase& db)
{
    QStringList titles;
    Statement st = db.Prepare(u"SELECT title from Learned.words WHERE 1=1 ORDER BY id DESC"_s);
    while (st.step() == StepResult::Row)
        titles.append(st.columnText(0));
    return titles;
}

int LearnedCount(TNodesDatabase& db)
{
    const QString count = db.QueryValue(u"SELECT COUNT(id) FROM Learned.words LIMIT 1"_s);
    // No value gives 0.
    return count.isEmpty() ? 0 : count.toInt();
}

bool AddLearned(TNodesDatabase& db, const TVocabulary& rec)
{
    const QString current = db.currentDictionaryHeld();
    const QString dicName = LearnedDictionaryFor(current);
    // Returning true for an existing row keeps one row per title and dictionary.
    if (IsLearned(db, rec.title, dicName))
        return true;

    const QString maxId = db.QueryValue(u"SELECT MAX(id) FROM Learned.words LIMIT 1"_s);
    // The next id is one past the largest: with ids up to 41, the new row gets 42. An empty
    // result, with no MAX value, starts at 1.
    const qint64 id = maxId.isEmpty() ? 1 : maxId.toLongLong() + 1;
    Statement st = db.Prepare(u"INSERT INTO Learned.words (id, dic_name, title, learned_on, "
                              u"user, note) VALUES (?,?,?,?,?,?)"_s);
    st.bindInt64(1, id)
        .bindText(2, dicName)
        .bindText(3, rec.title)
        .bindText(4, NowText())
        .bindText(5, CurrentUserName())
        .bindText(6, rec.note);
    st.step();
    return true;
}

bool RemoveLearned(TNodesDatabase& db, const TVocabulary& rec)
{
    try {
        db.Exec(u"DELETE FROM Learned.words WHERE title=? AND dic_name = ?"_s,
                {rec.title, rec.dic_name});
    } catch (const StoreError&) {
        return false;
    }
    return true;
}

void MarkCommonLearned(TNodesDatabase& db, const QString& title)
{
    db.Exec(u"UPDATE Vocabulary.commons SET learned=? WHERE title=?"_s, {u"rồi"_s, title});
}

void MarkCommonUnlearned(TNodesDatabase& db, const QString& title)
{
    db.Exec(u"UPDATE Vocabulary.commons SET learned = '' WHERE title = ?"_s, {title});
}

bool MarkKnown(TNodesDatabase& db, THistoriesDatabase& histories, const TVocabulary& rec)
{
    // The history rows change only after the learned-word change has gone through.
    if (!AddLearned(db, rec))
        return false;
    histories.MarkLearned(rec.title);
    return true;
}

bool MarkUnknown(TNodesDatabase& db, THistoriesDatabase& histories, const TVocabulary& rec)
{
    if (!RemoveLearned(db, rec))
        return false;
    histories.MarkUnlearned(rec.title);
    return true;
}

} // namespace mivo
